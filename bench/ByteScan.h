// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace malvoren::bench {

// What one pass over a library's bytes counts: the least any reader of the file has to do.
struct ByteCounts {
    int64_t bytes = 0;
    int64_t openBrackets = 0;  // "["
    int64_t closeBrackets = 0; // "]"
    int64_t openParens = 0;    // "("
    int64_t closeParens = 0;   // ")"
    int64_t lineFeeds = 0;
    int64_t carriageReturns = 0;
};

// Reads the whole file into memory, the way the reader does. Throws std::runtime_error with
// "Cannot open file NAME." when it cannot be opened or read.
std::string readFileBytes(const std::string& fileName);

// One pass over the bytes, counting brackets, parentheses and line ends.
ByteCounts countBytes(std::string_view text);

// Both: the baseline a load of the library is compared with.
ByteCounts scanFile(const std::string& fileName);

} // namespace malvoren::bench
