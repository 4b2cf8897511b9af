// SPDX-License-Identifier: GPL-3.0-or-later
// Files shaped so that any part of loading that grows faster than the file (copies multiplied
// by other copies, searches that start over) would take minutes or exhaust memory. Each loads
// in well under a second when loading is linear; a regression fails by the test's time-out
// (see CMakeLists.txt), not by a clock read here.

#include "SgfParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace malvoren {
namespace {

std::string repeated(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

size_t itemCount(const std::string& list) {
    return list.empty() ? 0 : size_t(std::count(list.begin(), list.end(), '|')) + 1;
}

// A point of the board for the i-th item, so that lists do not repeat one value.
std::string letters(size_t i) {
    return {char('a' + i % 19), char('a' + i / 19 % 19)};
}

TEST(LinearLoad, ManySetupStonesOverManyVariations) {
    // 100,000 setup nodes in a row, then 100,000 variations under them: every variation shows
    // all 100,000 stones. Copying them into each would take ten thousand million items.
    constexpr size_t kStones = 100'000;
    constexpr size_t kVariations = 100'000;
    TSgfParser tree;
    tree.ParseText("(;GM[1];B[pd];AB" + repeated("[aa]", kStones) +
                   repeated("(;W[qf])", kVariations) + ")");
    ASSERT_EQ(tree.Count, int32_t(1 + kStones + kVariations));
    const ChessNode* black = tree.Root->Next;
    EXPECT_EQ(black->ChildCount, int32_t(kVariations));
    const ChessNode* last = tree.Current;
    EXPECT_EQ(last->X, 16);
    EXPECT_EQ(last->ChildIndex, int32_t(kVariations));
    EXPECT_EQ(tree.FindMoveParent(last), black);
    EXPECT_EQ(itemCount(last->BlackStones()), kStones);
    EXPECT_EQ(last->WhiteStones(), "");
    EXPECT_EQ(setupStones(*last).size(), kStones);
}

TEST(LinearLoad, ALongChainOfSetupNodesWithAMoveUnderEach) {
    // Each move shows every setup stone above it: the k-th shows k of them.
    constexpr size_t kLinks = 50'000;
    std::string text = "(;GM[1];B[pd]";
    for (size_t i = 0; i < kLinks; ++i)
        text += ";AW[" + letters(i) + "](;B[qf])";
    TSgfParser tree;
    tree.ParseText(text + ")");
    ASSERT_EQ(tree.Count, int32_t(1 + 2 * kLinks));
    const ChessNode* last = tree.Current;
    EXPECT_EQ(itemCount(last->WhiteStones()), kLinks);
    const size_t nearest = kLinks - 1;
    EXPECT_TRUE(last->WhiteStones().starts_with(std::to_string(nearest % 19) + "," +
                                                std::to_string(nearest / 19 % 19) + "|"))
        << "nearest first";
    EXPECT_EQ(itemCount(last->Prev->Prev->WhiteStones()), kLinks - 1);
}

TEST(LinearLoad, MillionsOfShortMarkValues) {
    // Each MA value stands for a whole 1,000-byte value buffer; keeping the filler would need
    // gigabytes for a file of a few megabytes.
    TSgfParser tree;
    tree.ParseText("(;GM[1];B[pd]MA" + repeated("[a]", 3'000'000) + "SQ[b];W[qf])");
    ASSERT_EQ(tree.Count, 2);
    EXPECT_EQ(tree.Root->Next->Squares(), "b" + std::string(999, ' '));
}

TEST(LinearLoad, ALineOfOpenValuesThatNeverClose) {
    // Two million "[" on one line and no "]": the search for the end of each value must not
    // start over from every one of them.
    TSgfParser tree;
    tree.ParseText("(;GM[1];B[pd]C" + repeated("[a", 2'000'000) + "\n;W[qf]C[x])");
    ASSERT_EQ(tree.Count, 1) << "the value stays open to the end of the file";
}

} // namespace
} // namespace malvoren
