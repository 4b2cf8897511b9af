// SPDX-License-Identifier: GPL-3.0-or-later
// malvoren-scan: the baseline for the library's load time. Reads a library file and makes one
// pass over its bytes, counting brackets, parentheses and line ends, and prints the counts.
//
//   malvoren-scan FILE

#include "ByteScan.h"

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: malvoren-scan FILE\n", stderr);
        return 2;
    }
    try {
        const malvoren::bench::ByteCounts counts = malvoren::bench::scanFile(argv[1]);
        std::printf(
            "bytes %lld\nopen_brackets %lld\nclose_brackets %lld\nopen_parens %lld\n"
            "close_parens %lld\nline_feeds %lld\ncarriage_returns %lld\n",
            static_cast<long long>(counts.bytes), static_cast<long long>(counts.openBrackets),
            static_cast<long long>(counts.closeBrackets), static_cast<long long>(counts.openParens),
            static_cast<long long>(counts.closeParens), static_cast<long long>(counts.lineFeeds),
            static_cast<long long>(counts.carriageReturns));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
