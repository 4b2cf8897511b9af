// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever bytes a library file holds, loading it must neither crash nor hang, and the tree it
// gives must hold together: list links agree, every registered child sits in its parent's
// children at its own ordinal, and the look-ups only ever answer nodes of the list.

#include "PointList.h"
#include "SgfParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace malvoren {
namespace {

// Works in three passes: along Next to collect the nodes, along the same list to compare parents
// and ordinals, then down from the root through FindChild. The first pass fills inList, against
// which the later two check the pointers they get. An ASSERT here leaves only this helper, so a
// caller that wants to stop has to ask HasFatalFailure.
void expectTreeHoldsTogether(TSgfParser& tree) {
    if (!tree.Root) {
        EXPECT_EQ(tree.Count, 0);
        return;
    }
    std::unordered_set<const ChessNode*> inList;
    const ChessNode* previous = nullptr;
    int64_t listed = 0;
    for (const ChessNode* node = tree.Root; node; node = node->Next) {
        // Starting from a null previous also requires that the root itself has no Prev.
        ASSERT_EQ(node->Prev, previous) << "broken Prev link at node " << listed;
        // A second insertion of the same node means Next has led back. Leaving at once matters, as
        // the loop would otherwise have no end.
        ASSERT_TRUE(inList.insert(node).second) << "the list runs in a circle";
        previous = node;
        ++listed;
    }
    // With three nodes listed, Count must be 2. The sum is widened first so that adding 1 cannot
    // overflow.
    EXPECT_EQ(listed, int64_t(tree.Count) + 1) << "Count leaves out only the root";

    std::vector<std::string> items;
    for (ChessNode* node = tree.Root; node; node = node->Next) {
        ChessNode* parent = tree.FindParent(node);
        if (parent) {
            EXPECT_TRUE(inList.count(parent));
        }
        // The root and nodes marked SetupChildIndex carry no ordinal to compare, so only their
        // parent look-up is checked.
        if (node == tree.Root || node->ChildIndex == SetupChildIndex) continue;
        ChessNode* registeredWith = tree.FindMoveParent(node);
        if (!registeredWith) {
            EXPECT_EQ(node->ChildIndex, 1) << "a node without a parent has ChildIndex 1";
            continue;
        }
        setchilds(items, registeredWith->Children());
        // These three are ASSERTs because the index below relies on them: ChildIndex has to lie in
        // 1..ChildCount, and items must hold exactly that many entries.
        ASSERT_EQ(int64_t(items.size()), registeredWith->ChildCount);
        ASSERT_GE(node->ChildIndex, 1);
        ASSERT_LE(node->ChildIndex, registeredWith->ChildCount);
        // Ordinals count from 1 and the vector from 0, so the child with ChildIndex 3 is compared
        // with items[2].
        EXPECT_EQ(items[size_t(node->ChildIndex - 1)], pointItem(node->X, node->Y));
    }

    // Walking the whole tree by ordinal from the root only ever lands on nodes of the list.
    std::vector<ChessNode*> pending{tree.Root};
    std::unordered_set<const ChessNode*> visited;
    while (!pending.empty()) {
        ChessNode* node = pending.back();
        pending.pop_back();
        // A node may be reached by more than one path. Expanding it once keeps the walk finite
        // even if the look-ups form a circle.
        if (!visited.insert(node).second) continue;
        // FindChild takes just an ordinal and answers for Current, so Current has to move before
        // the children are asked for.
        tree.Current = node;
        // The cap bounds the work when ChildCount is huge. A null answer is accepted here; what
        // counts is that a non-null one belongs to the list.
        for (int32_t ordinal = 1; ordinal <= node->ChildCount && ordinal <= 400; ++ordinal) {
            ChessNode* child = tree.FindChild(ordinal);
            if (child) {
                EXPECT_TRUE(inList.count(child));
                pending.push_back(child);
            }
        }
    }
    tree.Current = tree.Root;
}

TEST(Robustness, RealWorldFilesLoadAndHoldTogether) {
    const std::filesystem::path dir = MALVOREN_REALWORLD_DIR;
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no real-world files at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".sgf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        TSgfParser tree;
        tree.Parse(entry.path().string());
        expectTreeHoldsTogether(tree);
        ++files;
    }
    // A directory that exists but holds no .sgf file fails, where a missing directory is merely
    // skipped.
    EXPECT_GT(files, 0);
}

// Random text drawn mostly from the characters the reader reacts to, so that it meets every
// state, with stray high bytes and NULs in between.
std::string randomLibraryText(std::mt19937& random, size_t length) {
    // Repeated characters are weights: '(' stands three times and is drawn three times as often as
    // 'G'.
    static const std::string alphabet =
        "(((;;;)))[[[]]]BBBWWWCCAALLTTNRRPEGSMQDV:| \r\n\r\nabcdst01";
    // Both bounds are inclusive, so nine values lie past the alphabet. Each of those draws a byte
    // from 0 to 255 instead.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() + 8);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        const size_t k = pick(random);
        text += k < alphabet.size() ? alphabet[k] : char(byte(random));
    }
    return text;
}

TEST(Robustness, RandomTextLoadsAndHoldsTogether) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<size_t> length(0, 3000);
    // One parser takes all the rounds, so anything left over from one text would show up in the
    // next tree.
    TSgfParser tree;
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomLibraryText(random, length(random));
        SCOPED_TRACE("round " + std::to_string(round));
        tree.ParseText(text);
        expectTreeHoldsTogether(tree);
        // Stops at the first broken tree, whose round number the trace gives; the fixed seed lets
        // a run be repeated.
        if (HasFatalFailure()) return;
    }
}

// Each text is large in one dimension, so a reader that used a stack frame per bracket or a fixed
// buffer per value would fail here. No node counts are expected, just that loading ends and the
// tree is consistent.
TEST(Robustness, ExtremeShapesLoadWithoutRecursionOrOverrun) {
    const std::string moves = ";B[pd];W[qf]";
    struct ShapeCase {
        const char* name;
        std::string text;
    };
    const ShapeCase cases[] = {
        {"nesting 200000 deep", std::string(200000, '(') + moves + std::string(200000, ')')},
        {"closing brackets without opening ones", std::string(100000, ')') + "(" + moves + ")"},
        {"a comment of 2 MB", "(;B[pd]C[" + std::string(2 << 20, 'x') + "];W[qf])"},
        {"a value left open to the end", "(;GM[1];B[pd]C[" + std::string(100000, '\n')},
        {"an unclaimed value followed by 300000 line ends",
         "(;GM[1]" + std::string(300000, '\n') + ";B[pd])"},
        {"a hundred thousand move letters", "(;" + std::string(100000, 'B') + "[pd];W[qf])"},
        {"one long line of moves", "(" +
                                       [] {
                                           std::string line;
                                           for (int i = 0; i < 50000; ++i)
                                               line += i % 2 ? ";W[qf]" : ";B[pd]";
                                           return line;
                                       }() +
                                       ")"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSgfParser tree;
        tree.ParseText(c.text);
        expectTreeHoldsTogether(tree);
    }
    // No text at all, not even a pointer to it.
    TSgfParser tree;
    // A default string_view has a null data pointer and length zero.
    tree.ParseText(std::string_view());
    EXPECT_EQ(tree.Root, nullptr);
}

} // namespace
} // namespace malvoren
