// SPDX-License-Identifier: GPL-3.0-or-later
#include "PointList.h"
#include "SgfParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace malvoren {
namespace {

// A random library in the reader's dialect: variations two or three ways up to four levels, one
// to four moves each, now and then a pass (tt) or two moves of one colour (the reader puts a
// pass between them).
void writeVariation(std::string& out, std::mt19937& random, int level, bool black) {
    out += '(';
    const int moves = 1 + int(random() % 4);
    for (int i = 0; i < moves; ++i) {
        out += black ? ";B[" : ";W[";
        if (random() % 12 == 0) {
            out += "tt";
        } else {
            out += char('a' + random() % 19);
            out += char('a' + random() % 19);
        }
        out += ']';
        if (random() % 10 != 0) black = !black;
    }
    if (level < 4 && random() % 3 != 0) {
        const int branches = 2 + int(random() % 2);
        for (int b = 0; b < branches; ++b)
            writeVariation(out, random, level + 1, black);
    }
    out += ')';
}

// The lines below a node, counted the long way: walking every child as the browser finds it.
int32_t literalLines(TSgfParser& tree, ChessNode* node, std::vector<ChessNode*>& seen) {
    seen.push_back(node);
    std::vector<std::string> items;
    setchilds(items, node->Children());
    if (items.empty()) return 1;
    int32_t lines = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        tree.Current = node;
        if (ChessNode* child = tree.FindChild(int32_t(k) + 1))
            lines += literalLines(tree, child, seen);
    }
    return lines;
}

TEST(LineCounts, MatchALiteralWalkOnGeneratedLibraries) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::string library = "(;GM[1]C[root]";
        for (int b = 0; b < 3; ++b)
            writeVariation(library, random, 1, true);
        library += ')';

        TSgfParser tree;
        tree.ParseText(library);
        ASSERT_NE(tree.Root, nullptr);
        const std::vector<int32_t> counts = lineCounts(tree);

        std::vector<ChessNode*> seen;
        const int32_t all = literalLines(tree, tree.Root, seen);
        EXPECT_EQ(counts[size_t(tree.Root->order())], all) << "seed " << seed;
        for (ChessNode* node : seen) {
            std::vector<ChessNode*> below;
            EXPECT_EQ(counts[size_t(node->order())], literalLines(tree, node, below))
                << "seed " << seed << ", node " << node->order();
        }
    }
}

// A setup node is no line of its own; its stones belong to the move after it.
TEST(LineCounts, SetupNodesCountNothing) {
    TSgfParser tree;
    tree.ParseText("(;GM[1];B[pd](;AB[dd];W[qf])(;W[nc];B[qf])(;W[qc]))");
    const std::vector<int32_t> counts = lineCounts(tree);
    EXPECT_EQ(counts[size_t(tree.Root->order())], 3);
    for (const ChessNode* node = tree.Root; node; node = node->Next) {
        if (node->ChildIndex == SetupChildIndex) {
            EXPECT_EQ(counts[size_t(node->order())], 0);
        }
    }
}

} // namespace
} // namespace malvoren
