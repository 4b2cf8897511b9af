// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds bytes to the library reader and walks what it made, the way the browser does: every node
// shown in turn, its branch letters listed, its setup stones read, its first children looked up
// and the step back from it, and the line counts the branch previews show.

#include "FuzzEntries.h"

#include "PointList.h"
#include "SgfParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace malvoren::fuzz {

int fuzzReader(const uint8_t* data, size_t size) {
    TSgfParser tree;
    tree.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> branches;
    for (ChessNode* node = tree.Root; node; node = node->Next) {
        tree.Current = node;
        setchilds(branches, node->Children());
        for (const std::string& item : branches) {
            int32_t x = 0;
            int32_t y = 0;
            parsePointItem(item, x, y);
        }
        setupStones(*node);
        for (int32_t ordinal = 1; ordinal <= node->ChildCount && ordinal <= 4; ++ordinal)
            tree.FindChild(ordinal);
        tree.FindMoveParent(node);
    }
    lineCounts(tree);
    return 0;
}

} // namespace malvoren::fuzz
