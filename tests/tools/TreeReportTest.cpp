// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace malvoren {
namespace {

std::string dumpOf(std::string_view library) {
    TSgfParser tree;
    tree.ParseText(library);
    std::ostringstream out;
    dumpTree(tree, out);
    return out.str();
}

// The info lines after Event, for a library that sets none of them but the root comment.
const std::string kInfoAfterEvent = "info\tGameName\t\n"
                                    "info\tPlayerBlack\t\n"
                                    "info\tBlackRank\t\n"
                                    "info\tPlayerWhite\t\n"
                                    "info\tWhiteRank\t\n"
                                    "info\tDate\t\n"
                                    "info\tPlace\t\n"
                                    "info\tResult\t\n"
                                    "info\tGameComment\t\n";

TEST(TreeDump, PrintsAVariationTreeNodeByNode) {
    EXPECT_EQ(dumpOf("(;GM[1]C[start](;B[pd];W[qf](;B[nc])(;B[qn]))(;B[dd]))"),
              "info\tEvent\t\n" + kInfoAfterEvent +
                  "info\tRootComment\tstart\n"
                  "count\t5\n"
                  "node\t0\t20\t20\t0\t0\t0\t2\t15,3|3,3\t\t\t\t\n"
                  "node\t1\t15\t3\t1\t1\t1\t1\t16,5\t\t\t\t\n"
                  "node\t2\t16\t5\t2\t2\t1\t2\t13,2|16,13\t\t\t\t\n"
                  "node\t3\t13\t2\t1\t3\t1\t0\t\t\t\t\t\n"
                  "node\t4\t16\t13\t1\t3\t2\t0\t\t\t\t\t\n"
                  "node\t5\t3\t3\t1\t1\t2\t0\t\t\t\t\t\n");
}

TEST(TreeDump, EscapesDecodesAndShowsPassesAndSetupStones) {
    // GBK bytes: BC D7 is 甲.
    const std::string dump = dumpOf("(;GM[1]EV[Test \\ event]C[Root\r\nline]\r\n"
                                    "(;B[pd];B[dd]C[tab\there])"
                                    "(;AB[dd][pd];W[qf]LB[dd:A][pd:\xBC\xD7]))");
    EXPECT_EQ(dump, "info\tEvent\tTest \\\\ event\n" + kInfoAfterEvent +
                        "info\tRootComment\tRoot\\r\\nline\n"
                        "count\t6\n"
                        "node\t0\t20\t20\t0\t0\t0\t2\t15,3|16,5\t\t\t\t\n"
                        "node\t1\t15\t3\t1\t1\t1\t1\t19,19\t\t\t\t\n"
                        "node\t2\t19\t19\t0\t2\t1\t1\t3,3\t\t\t\t脱先\n"
                        "node\t3\t3\t3\t1\t3\t1\t0\t\t\t\t\ttab\\there\n"
                        "node\t4\t3\t3\t4\t0\t-1\t0\t\t\t\t\t\n"
                        "node\t5\t15\t3\t4\t0\t-1\t0\t\t\t\t\t\n"
                        "node\t6\t16\t5\t2\t1\t2\t0\t\tdd:A|pd:甲\t15,3|3,3\t\t\n");
}

TEST(TreeDump, InfoValuesLoseTheirFillerAndUndecodableBytesShowAsReplacement) {
    const std::string dump = dumpOf("(;PB[Black \x81]DT[2026]C[\xFF])");
    EXPECT_NE(dump.find("info\tPlayerBlack\tBlack \xEF\xBF\xBD\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("info\tDate\t2026\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("info\tRootComment\t\xEF\xBF\xBD\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("count\t0\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("node\t"), std::string::npos) << "no move, no root";
}

TEST(TreeStats, CountsEachKindOfNode) {
    TSgfParser tree;
    tree.ParseText("(;GM[1]C[Root]\r\n"
                   "(;B[pd];B[dd]C[tab\there])"
                   "(;AB[dd][pd];W[qf]LB[dd:A][pd:B]))");
    const TreeStats stats = collectStats(tree);
    EXPECT_EQ(stats.nodes, 6);
    EXPECT_EQ(stats.moveNodes, 3);
    EXPECT_EQ(stats.passNodes, 1);
    EXPECT_EQ(stats.setupNodes, 2);
    EXPECT_EQ(stats.leaves, 2);
    EXPECT_EQ(stats.deepestLine, 3);
    EXPECT_EQ(stats.labelledNodes, 1);
    EXPECT_EQ(stats.commentedNodes, 3) << "the root's comment, the pass node's 脱先 and one more";

    std::ostringstream out;
    printStats(stats, 12.34, out);
    EXPECT_EQ(out.str(), "nodes 6\nmove_nodes 3\npass_nodes 1\nsetup_nodes 2\nleaves 2\n"
                         "deepest_line 3\nlabelled_nodes 1\nannotated_nodes 0\ncommented_nodes 3\n"
                         "load_ms 12.3\n");
}

} // namespace
} // namespace malvoren
