// The joseki library we ship, read as the program reads it: it holds what we promise, every
// place where a user has to choose and every place where a line ends explains itself, and all
// of it is played in the upper-right corner.

#include "SgfParser.h"
#include "TreeReport.h"

#include <gtest/gtest.h>

#include <string>

namespace malvoren {
namespace {

class ShippedLibrary : public testing::Test {
  protected:
    static void SetUpTestSuite() { tree_.Parse(MALVOREN_SHIPPED_LIBRARY); }

    static std::string where(const ChessNode& node) {
        return "node " + std::to_string(node.Order) + " at " + std::to_string(node.X) + "," +
               std::to_string(node.Y);
    }

    static bool isSetup(const ChessNode& node) { return node.ChildIndex == SetupChildIndex; }

    static TSgfParser tree_;
};

TSgfParser ShippedLibrary::tree_;

TEST_F(ShippedLibrary, HoldsAFullDictionary) {
    const TreeStats stats = collectStats(tree_);
    EXPECT_GE(stats.nodes, 1000);
    EXPECT_GE(stats.leaves, 120);
    EXPECT_GE(stats.passNodes, 10) << "tenuki written as two moves of one colour";
    EXPECT_GE(stats.labelledNodes, 10);
    EXPECT_GE(stats.setupNodes, 1);
    EXPECT_FALSE(tree_.Info.RootComment.empty()) << "the root tells a new user what to do";
}

TEST_F(ShippedLibrary, EveryChoiceAndEveryEndIsExplained) {
    for (const ChessNode* node = tree_.Root->Next; node != nullptr; node = node->Next) {
        if (isSetup(*node) || node->ChildCount == 1) continue;
        EXPECT_FALSE(node->Comment.empty())
            << where(*node) << (node->ChildCount == 0 ? " ends a line" : " branches");
    }
}

TEST_F(ShippedLibrary, PlaysInTheUpperRightCorner) {
    for (const ChessNode* node = tree_.Root->Next; node != nullptr; node = node->Next) {
        if (isSetup(*node) || node->X == PassCoord) continue;
        EXPECT_TRUE(node->X >= 7 && node->Y <= 11) << where(*node);
    }
}

} // namespace
} // namespace malvoren
