// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds bytes to the library reader and walks what it made, the way the browser does: every node
// shown in turn, its comment decoded, its branch letters listed, its setup stones read, its first
// children looked up and the step back from it, and the line counts the branch previews show. What
// the tree promises its callers is checked on the way; a broken promise prints what broke and
// aborts.

#include "FuzzEntries.h"

#include "CodePage.h"
#include "PointList.h"
#include "SgfParser.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace malvoren::fuzz {

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "reader fuzzer: %s\n", what);
    std::abort();
}

} // namespace

int fuzzReader(const uint8_t* data, size_t size) {
    TSgfParser tree;
    tree.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> branches;
    int64_t nodes = 0;
    for (const ChessNode* node = tree.Root; node; node = node->Next) {
        ++nodes;
        require(!node->Next || (node->Next->Prev == node && node->Next->order() > node->order()),
                "the node list is not linked in reading order");
        if (node == tree.Root)
            cp936ToUtf16(tree.Info.RootComment);
        else
            node->Comment();
        setchilds(branches, node->Children());
        for (const std::string& item : branches) {
            int32_t x = 0;
            int32_t y = 0;
            parsePointItem(item, x, y);
        }
        setupStones(*node);
        for (int32_t ordinal = 1; ordinal <= node->ChildCount && ordinal <= 4; ++ordinal) {
            const ChessNode* child = tree.childOf(node, ordinal);
            require(!child || (child->ChildIndex == ordinal && child->order() > node->order() &&
                               uint32_t(child->Depth) == uint32_t(node->Depth) + 1u),
                    "FindChild answered a node that is no later child of that number");
        }
        const ChessNode* parent = tree.moveParentOf(node);
        require(!parent ||
                    (parent->ChildIndex != SetupChildIndex && parent->order() < node->order()),
                "FindMoveParent answered a setup node or a later one");
    }
    require(nodes == (tree.Root ? int64_t(tree.Count) + 1 : 0),
            "Count is not the number of nodes besides the root");
    lineCounts(tree);
    return 0;
}

} // namespace malvoren::fuzz
