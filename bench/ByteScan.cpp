// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteScan.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace malvoren::bench {

std::string readFileBytes(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("Cannot open file " + fileName + ".");
    // Closes the descriptor on every way out, the throws below included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    // A directory can be opened read-only too, and a pipe has no size to allocate by, so only a
    // regular file passes.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error("Cannot open file " + fileName + ".");

    std::string data(size_t(info.st_size), '\0');
    size_t done = 0;
    while (done < data.size()) {
        // One read may give less than asked for, so each starts after the bytes already held.
        const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("Cannot open file " + fileName + ".");
        }
        done += size_t(got);
    }
    // If the file shrank after fstat, this drops the zero bytes left at the end.
    data.resize(done);
    return data;
}

// Nothing is parsed, so brackets inside values count too: C[a\]] gives one open and two closed,
// and a CR LF pair adds one to each line-end count.
ByteCounts countBytes(std::string_view text) {
    ByteCounts counts;
    counts.bytes = int64_t(text.size());
    for (const char c : text) {
        switch (c) {
        case '[':
            ++counts.openBrackets;
            break;
        case ']':
            ++counts.closeBrackets;
            break;
        case '(':
            ++counts.openParens;
            break;
        case ')':
            ++counts.closeParens;
            break;
        case '\n':
            ++counts.lineFeeds;
            break;
        case '\r':
            ++counts.carriageReturns;
            break;
        default:
            break;
        }
    }
    return counts;
}

ByteCounts scanFile(const std::string& fileName) {
    return countBytes(readFileBytes(fileName));
}

} // namespace malvoren::bench
