// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryError.h"

namespace malvoren {

std::string LibraryError::describe(LibraryProblem problem, const std::string& fileName,
                                   const std::string& detail) {
    switch (problem) {
    case LibraryProblem::CannotOpen:
        return "Cannot open file " + fileName + ".";
    case LibraryProblem::NotAFile:
        return fileName + " is not a file.";
    case LibraryProblem::Empty:
        return fileName + " is empty.";
    case LibraryProblem::NotSgf:
        return fileName + " is not an SGF file.";
    case LibraryProblem::NoMoves:
        return fileName + " holds no moves.";
    case LibraryProblem::CannotDecode:
        return "The text of " + fileName + " cannot be decoded.";
    case LibraryProblem::BoardSize:
        return fileName + " is for a board of size " + detail + "; only 19 x 19 is shown.";
    case LibraryProblem::OutOfMemory:
        return fileName + " is too large for the memory available.";
    }
    return fileName;
}

} // namespace malvoren
