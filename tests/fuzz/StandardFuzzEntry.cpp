// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds bytes to the opening of joseki files of other authors: the encoding is detected, the text
// decoded and read the standard way; what cannot be shown must say why, and what opens must keep
// the tree's promises while the browser takes its first steps. The same bytes are then read as
// the library from a file, whose reader takes them in pieces, and must make the tree they make
// when read at once.

#include "FuzzEntries.h"

#include "BrowsingModel.h"
#include "Invariants.h"
#include "LibraryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace malvoren::fuzz {

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "standard fuzzer: %s\n", what);
    std::abort();
}

// The same tree: every node alike in what the browser reads of it.
bool sameTree(const TSgfParser& a, const TSgfParser& b) {
    const ChessNode* x = a.Root;
    const ChessNode* y = b.Root;
    for (; x && y; x = x->Next, y = y->Next) {
        if (x->X != y->X || x->Y != y->Y || x->Kind != y->Kind || x->Depth != y->Depth ||
            x->ChildIndex != y->ChildIndex || x->Children() != y->Children() ||
            x->CommentText() != y->CommentText() || x->Labels() != y->Labels())
            return false;
    }
    return x == nullptr && y == nullptr && a.Info.RootComment == b.Info.RootComment;
}

} // namespace

int fuzzStandard(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const OpenedLibrary opened = openLibraryText(bytes, "fuzz.sgf");
        require(opened.tree && opened.tree->Root, "a file opened without a tree");
        std::string fault = test::checkInvariants(*opened.tree);
        require(fault.empty(), fault.c_str());
        BrowsingModel model(*opened.tree);
        const size_t branches = std::min<size_t>(model.branches().size(), 8);
        for (size_t k = 0; k < branches; ++k) {
            if (!model.playBranch(int(k)).accepted()) continue;
            fault = test::checkInvariants(model, true);
            require(fault.empty(), fault.c_str());
            model.reset();
        }
    } catch (const LibraryError& error) {
        require(std::string_view(error.what()).find("fuzz.sgf") != std::string_view::npos,
                "a refusal that does not name the file");
    }

    // The library reader on a file, which it reads in pieces.
    char name[] = "/tmp/malvoren-fuzz-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (written) {
        TSgfParser fromFile;
        fromFile.Parse(name);
        TSgfParser atOnce;
        atOnce.ParseText(bytes);
        require(sameTree(fromFile, atOnce), "the file read in pieces made another tree");
    }
    ::unlink(name);
    return 0;
}

} // namespace malvoren::fuzz
