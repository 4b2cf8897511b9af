// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace malvoren {

// Why a joseki file could not be opened. The windows say it in the interface's language; the
// tools in English.
enum class LibraryProblem : uint8_t {
    CannotOpen,   // missing, no permission, or a read that failed
    NotAFile,     // a directory, a FIFO, a device: only regular files are read
    Empty,        // no bytes at all
    NotSgf,       // no game tree in it
    NoMoves,      // a game tree without a single move
    CannotDecode, // text in an encoding that does not decode (UTF-16 without a byte-order mark)
    BoardSize,    // a board other than 19 x 19
    OutOfMemory,  // the file is too large for the memory the program may take
};

// A file the program cannot show, with the reason.
class LibraryError : public std::runtime_error {
  public:
    LibraryError(LibraryProblem problem, const std::string& fileName,
                 const std::string& detail = {})
        : std::runtime_error(describe(problem, fileName, detail)), problem_(problem),
          fileName_(fileName), detail_(detail) {}

    LibraryProblem problem() const { return problem_; }
    const std::string& fileName() const { return fileName_; }
    // For BoardSize, the size the file declares; otherwise empty.
    const std::string& detail() const { return detail_; }

    // The English text of a problem, as the tools print it.
    static std::string describe(LibraryProblem problem, const std::string& fileName,
                                const std::string& detail);

  private:
    LibraryProblem problem_;
    std::string fileName_;
    std::string detail_;
};

} // namespace malvoren
