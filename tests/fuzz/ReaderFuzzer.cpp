// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the library reader and walks what it made, the way the browser does.

#include "SgfParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    malvoren::TSgfParser tree;
    tree.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (malvoren::ChessNode* node = tree.Root; node; node = node->Next) {
        tree.Current = node;
        for (int32_t ordinal = 1; ordinal <= node->ChildCount && ordinal <= 4; ++ordinal)
            tree.FindChild(ordinal);
        tree.FindMoveParent(node);
    }
    return 0;
}
