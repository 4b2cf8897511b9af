// SPDX-License-Identifier: GPL-3.0-or-later
#include "Annotation.h"
#include "CodePage.h"
#include "SgfParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace malvoren {
namespace {

// One node on one line: "x,y k<Kind> d<Depth> #<ChildIndex>", then only what is not empty:
// "{Children}", "b=" black stones, "w=" white stones, "lb=" labels, "c=" the comment in UTF-8
// with CR and LF written \r and \n.
std::string describe(const ChessNode& node) {
    std::string line = std::to_string(node.X) + "," + std::to_string(node.Y) + " k" +
                       std::to_string(node.Kind) + " d" + std::to_string(node.Depth) + " #" +
                       std::to_string(node.ChildIndex);
    // Optional parts appear in this fixed order, and tests compare whole lines. A black move at
    // 15,3 with one child thus reads "15,3 k1 d1 #1 {16,5}".
    if (!node.Children().empty()) line += " {" + node.Children() + "}";
    if (!node.BlackStones().empty()) line += " b=" + node.BlackStones();
    if (!node.WhiteStones().empty()) line += " w=" + node.WhiteStones();
    if (!node.Labels().empty()) line += " lb=" + std::string(node.Labels());
    if (!node.Comment().empty()) {
        line += " c=";
        // Scanning the converted text byte by byte is enough, because the bytes of CR and LF never
        // occur inside a longer UTF-8 sequence.
        for (char c : utf16ToUtf8(node.Comment())) {
            if (c == '\r')
                line += "\\r";
            else if (c == '\n')
                line += "\\n";
            else
                line += c;
        }
    }
    return line;
}

// The nodes from Root along Next, one line each. Also checks what must hold of any tree the
// reader builds: the links, Count, Current at the tail, ChildCount against Children.
std::vector<std::string> describeTree(const TSgfParser& tree) {
    std::vector<std::string> lines;
    const ChessNode* previous = nullptr;
    // The loop header moves previous up before node advances, so the body sees the predecessor.
    // After the loop previous is the last node, or null for an empty tree, which is what Current
    // is compared with below.
    for (const ChessNode* node = tree.Root; node; previous = node, node = node->Next) {
        lines.push_back(describe(*node));
        EXPECT_EQ(node->Prev, previous) << lines.back();
        const std::string children = node->Children();
        // Items are one more than the bars: "15,3|3,3" has one bar and gives 2. An empty text has
        // to be caught first, or it would count as one child.
        const int32_t items =
            children.empty() ? 0 : 1 + int32_t(std::count(children.begin(), children.end(), '|'));
        EXPECT_EQ(node->ChildCount, items) << lines.back();
        // Expected to be empty even for texts that contain TR, such as those in ReadsPassNodes.
        EXPECT_EQ(node->Triangles(), "") << lines.back();
    }
    // Count leaves out the root, so six lines mean a Count of 5. An empty tree also has 0, not -1,
    // hence the separate case.
    EXPECT_EQ(tree.Count, lines.empty() ? 0 : int32_t(lines.size()) - 1);
    EXPECT_EQ(tree.Current, previous) << "Current is the last node read";
    return lines;
}

// A case that omits rootComment still checks it: the default makes expectTrees require an empty
// root comment.
struct TreeCase {
    const char* name;
    std::string text;
    std::vector<std::string> nodes;
    std::string rootComment = "";
};

// Each case gets a parser of its own, because Info outlives a parse and would carry a root comment
// into the next case.
void expectTrees(const std::vector<TreeCase>& cases) {
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSgfParser tree;
        tree.ParseText(c.text);
        EXPECT_EQ(describeTree(tree), c.nodes) << c.text;
        EXPECT_EQ(tree.Info.RootComment, c.rootComment);
    }
}

// Point letters count from a = 0, so B[pd] becomes 15,3 and W[qf] becomes 16,5; kind 1 is black
// and 2 is white. The root stands at 20,20 with kind 0. Nodes are listed in file order, so a
// variation is followed to its end before its sibling: in the first case 13,2 and 16,13 are
// children 1 and 2 of 16,5, and 3,3 then returns to depth 1 as the root's second child.
TEST(Reader, ReadsVariationsIntoTheTree) {
    expectTrees({
        {"variations",
         "(;GM[1]C[start](;B[pd];W[qf](;B[nc])(;B[qn]))(;B[dd]))",
         {"20,20 k0 d0 #0 {15,3|3,3}", "15,3 k1 d1 #1 {16,5}", "16,5 k2 d2 #1 {13,2|16,13}",
          "13,2 k1 d3 #1", "16,13 k1 d3 #2", "3,3 k1 d1 #2"},
         "start"},
        {"an empty library", "", {}},
        {"root comment trimmed, a move in the first node is the root's first child",
         "(;GM[1]C[ intro\r\n]B[pd](;W[qf]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5}", "16,5 k2 d2 #1"},
         "intro"},
        {"the same colour twice: a pass node, and the line goes on below the move",
         "(;GM[1](;B[pd];B[dd];W[qf]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {19,19}", "19,19 k0 d2 #1 {3,3} c=脱先",
          "3,3 k1 d3 #1 {16,5}", "16,5 k2 d4 #1"}},
        {"B and W in one node: one node two levels down, without parent",
         "(;GM[1](;B[pd]W[dd];B[qf]))",
         {"20,20 k0 d0 #0", "3,3 k2 d2 #1 {16,5}", "16,5 k1 d3 #1"}},
        {"B and W in one node below an earlier variation of that depth",
         "(;GM[1](;B[pd];W[qf])(;B[dd]W[cc]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5|2,2}", "16,5 k2 d2 #1", "2,2 k2 d2 #2"}},
        {"a last move without ')' is never added",
         "(;GM[1](;B[pd];W[qf]",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1"}},
        {"')' with nothing to restore keeps the depth and leaves the node",
         ";GM[1];B[pd])B[cc];W[qf])",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5}", "16,5 k2 d2 #1"}},
        {"';', '(' and ')' inside a value are bytes of the value",
         "(;GM[1](;B[pd]C[a;(b)];W[qf]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5} c=a;(b)", "16,5 k2 d2 #1"}},
    });
}

// What a file says of a move or a position: read with the move, kept on its node, and no move
// itself; a file without them reads as before.
TEST(Reader, KeepsMoveAndPositionAnnotations) {
    // The flags are a bit set, so one move can carry several. In the cases below a value of 2 adds
    // a strength flag to the judgement, as TE[2] gives Good with MoveStrong. A move judgement and
    // a position judgement can stand together, as Bad and Even do; it is the second move judgement
    // that raises Conflict.
    const struct {
        const char* name;
        std::string text;
        uint16_t annotations; // of the first move
        size_t nodes;
    } cases[] = {
        {"good move", "(;GM[1](;B[pd]TE[1]C[x])(;B[qd]))", Annotation::Good, 3},
        {"very good move", "(;GM[1](;B[pd]TE[2])(;B[qd]))",
         Annotation::Good | Annotation::MoveStrong, 3},
        {"bad move, its sibling kept", "(;GM[1](;B[pd]BM[1]C[bad])(;B[qd]BM[2]))", Annotation::Bad,
         3},
        {"doubtful and interesting take no value", "(;GM[1](;B[pd]DO[]GB[1])(;B[qd]IT[]))",
         Annotation::Doubtful | Annotation::GoodForBlack, 3},
        {"position judgements", "(;GM[1](;B[pd]GW[2])(;W[qd]UC[1]))",
         Annotation::GoodForWhite | Annotation::PositionStrong, 3},
        {"two move annotations: the first stays, and the conflict is kept",
         "(;GM[1](;B[pd]BM[1]TE[1]DM[1])(;B[qd]))",
         Annotation::Bad | Annotation::Even | Annotation::Conflict, 3},
        {"a value that is no strength reads as 1 and is marked", "(;GM[1](;B[pd]BM[7])(;B[qd]))",
         Annotation::Bad | Annotation::Malformed, 3},
        {"an annotation without a move goes with nothing", "(;GM[1](;BM[1]C[x])(;B[qd]))", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must give the same flags and node count. The streamed bool shows in a
        // failure which one was running: 0 for ParseText, 1 for ParseStandardText.
        for (const bool standard : {false, true}) {
            TSgfParser tree;
            if (standard)
                tree.ParseStandardText(c.text);
            else
                tree.ParseText(c.text);
            ASSERT_NE(tree.Root, nullptr);
            // Next from the root is the first node read after it, which is the annotated move in
            // the cases that expect flags.
            const ChessNode* first = tree.Root->Next;
            ASSERT_NE(first, nullptr);
            // A zero means the flags are not compared. In that case the annotated node yields no
            // move, so first is already the sibling B[qd] and only the node count matters.
            if (c.annotations != 0) {
                EXPECT_EQ(first->Annotations(), c.annotations) << standard;
            }
            // The expected number includes the root, which Count leaves out.
            EXPECT_EQ(size_t(tree.Count) + 1, c.nodes) << standard;
        }
    }
    // The sibling after an annotated move is not lost (the reader once took BM for a move).
    TSgfParser tree;
    tree.ParseText("(;GM[1]CA[gb2312]SZ[19](;B[pd]TE[1]C[good])(;B[qd]BM[1]C[bad])(;B[qc]))");
    // The root lists one child per variation, in file order, so a move lost after an annotation
    // would show up as a missing item here.
    EXPECT_EQ(tree.Root->Children(), "15,3|16,3|16,2");
}

// A coordinate is the byte minus 'a', with no range check. B[01] gives 48 - 97 = -49 and 49 - 97 =
// -48, and the missing second byte of B[a] reads as a space, 32 - 97 = -65. An empty value and tt
// both end up as the pass point 19,19.
TEST(Reader, DecodesMovePoints) {
    // The prefix ends just after a ';', so each case that uses it supplies the contents of the
    // node below a white move and then closes both brackets.
    const std::string line = "(;GM[1](;W[pd];";
    expectTrees({
        {"B[tt] is a pass",
         line + "B[tt]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {19,19}", "19,19 k1 d2 #1"}},
        {"B[] is a pass",
         line + "B[]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {19,19}", "19,19 k1 d2 #1"}},
        {"one byte: the row comes from the filler space",
         line + "B[a]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {0,-65}", "0,-65 k1 d2 #1"}},
        {"any byte: B[%1] is a black move",
         line + "B[01]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {-49,-48}", "-49,-48 k1 d2 #1"}},
        {"GB[1] is no move but what the file says of the position",
         line + "GB[1]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1"}},
        {"B at a line's end still starts a move",
         "(;GM[1](;W[pd];B\n[dd]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {3,3}", "3,3 k1 d2 #1"}},
        {"a further move value is dropped",
         line + "B[dd][cc]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k2 d1 #1 {3,3}", "3,3 k1 d2 #1"}},
    });
}

TEST(Reader, ReadsPassNodes) {
    // Each of these, first in a node two moves deep, is a pass node (kind 1 - 2 under white).
    for (const char* pass : {"TR[aa]", "TR[aa][bb]", "N[x]", "L[x]", "LB[dd:A][pd:B]", "C[deep]"}) {
        SCOPED_TRACE(pass);
        TSgfParser tree;
        // The property stands alone in its node after a black and a white move. The resulting pass
        // node takes up a level of its own, which is why B[dd] sits at depth 4 and not 3.
        tree.ParseText(std::string("(;GM[1](;B[pd];W[qf];") + pass + ";B[dd]))");
        EXPECT_EQ(describeTree(tree),
                  (std::vector<std::string>{"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5}",
                                            "16,5 k2 d2 #1 {19,19}", "19,19 k-1 d3 #1 {3,3}",
                                            "3,3 k1 d4 #1"}));
    }

    // The expected tree when no pass node arises: white stays directly below black at depth 2. It
    // has no c= part either, so the case with C[x] also requires that x turns up on none of the
    // nodes.
    const std::vector<std::string> noPass = {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 {16,5}",
                                             "16,5 k2 d2 #1"};
    expectTrees({
        {"C one move deep is a comment", "(;GM[1](;B[pd];C[x];W[qf]))", noPass},
        {"TR after a move", "(;GM[1](;B[pd]TR[aa];W[qf]))", noPass},
        {"N after a move", "(;GM[1](;B[pd]N[x];W[qf]))", noPass},
        {"N on the line after its ';'", "(;GM[1](;B[pd];\nN[x];W[qf]))", noPass},
        {"a pass directly under the root plays black, so black below it gets a pass node",
         "(;GM[1](;N[x];B[pd]))",
         {"20,20 k0 d0 #0 {19,19}", "19,19 k1 d1 #1 {19,19}", "19,19 k0 d2 #1 {15,3} c=脱先",
          "15,3 k1 d3 #1"}},
    });
}

// Setup stones become nodes of their own in the Next chain, kind 4 for AB and 5 for AW. They have
// child index -1, keep the depth of the node before them and are not listed among its children.
// The following move collects them in reverse: AB[dd][pd] gives b=15,3|3,3, while AB inside a move
// node keeps file order, 3,3|15,3. Black qd followed by black cc gets no pass node in between
// here, unlike two black moves in direct succession.
TEST(Reader, ReadsSetupStones) {
    const std::vector<std::string> twoStones = {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}",
                                                "3,3 k4 d1 #-1", "15,3 k4 d1 #-1",
                                                "2,2 k1 d2 #1 b=15,3|3,3"};
    // A further value counts only if its '[' directly follows the ']' before it. After a blank or
    // a line break pd is lost, and just the stone at 3,3 remains.
    const std::vector<std::string> oneStone = {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}",
                                               "3,3 k4 d1 #-1", "2,2 k1 d2 #1 b=3,3"};
    expectTrees({
        {"AB right after ';', values back to back", "(;GM[1](;B[qd];AB[dd][pd];B[cc]))", twoStones},
        {"a blank between the values", "(;GM[1](;B[qd];AB[dd] [pd];B[cc]))", oneStone},
        {"a line break between the values", "(;GM[1](;B[qd];AB[dd]\r\n[pd];B[cc]))", oneStone},
        {"AB and AW setup nodes",
         "(;GM[1](;B[qd];AB[dd];AW[pd];W[cc]))",
         {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}", "3,3 k4 d1 #-1", "15,3 k5 d1 #-1",
          "2,2 k2 d2 #1 b=3,3 w=15,3"}},
        {"AB after a value of a node without a move adds nothing",
         "(;GM[1](;B[qd];C[x]AB[dd][pd];W[cc]))",
         {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}", "2,2 k2 d2 #1"}},
        {"AB and AW after a value of a move node fill its lists in file order",
         "(;GM[1](;B[qd];W[cc]AB[dd][pd]AW[ee]))",
         {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}", "2,2 k2 d2 #1 b=3,3|15,3 w=4,4"}},
        {"AB after neither ';' nor ']' is passed over",
         "(;GM[1](;B[qd];W[cc] AB[dd]))",
         {"20,20 k0 d0 #0 {16,3}", "16,3 k1 d1 #1 {2,2}", "2,2 k2 d2 #1"}},
        {"AB first in the first node: depth 0 setup nodes for the first move",
         "(;AB[dd][pd]C[hi](;B[qq]))",
         {"20,20 k0 d0 #0 {16,16}", "3,3 k4 d0 #-1", "15,3 k4 d0 #-1", "16,16 k1 d1 #1 b=15,3|3,3"},
         "hi"},
    });
}

// Values are cut at the byte level: '[' restarts the value and the next ']' ends it, so C[see [1]
// here] leaves "1", and a backslash doesn't protect the ']' after it. The C must have its '[' on
// the same line, whereas DecodesMovePoints shows that a B at a line's end still starts a move.
TEST(Reader, ReadsCommentsAndLabels) {
    expectTrees({
        {"properties before the move belong to its node",
         "(;GM[1](;C[hi]LB[dd:A]B[pd]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 lb=dd:A c=hi"}},
        {"labels follow each other, trimmed",
         "(;GM[1](;B[pd]LB[dd:A][ pd:B\t]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 lb=dd:A|pd:B"}},
        {"a label after a blank is dropped",
         "(;GM[1](;B[pd]LB[dd:A] [pd:B]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 lb=dd:A"}},
        {"every '[' starts the value afresh",
         "(;GM[1](;B[pd]C[see [1] here]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 c=1"}},
        {"a further comment value is dropped",
         "(;GM[1](;B[pd]C[a][b]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 c=a"}},
        {"a later comment replaces the earlier",
         "(;GM[1](;B[pd]C[a]C[b]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 c=b"}},
        {"a backslash is a plain byte",
         "(;GM[1](;B[pd]C[a\\]b]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 c=a\\"}},
        {"C at a line's end starts no comment",
         "(;GM[1](;B[pd]C\n[x]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1"}},
        {"CA is no comment, CR is",
         "(;GM[1]C[root]CA[gb2312](;B[pd]CR[dd]))",
         {"20,20 k0 d0 #0 {15,3}", "15,3 k1 d1 #1 c=dd"},
         "root"},
    });
}

TEST(Reader, CommentLinesHoldCrLfWhateverTheFileUses) {
    // The same text is read with three line ends and must give one result. Inner breaks, including
    // the blank line, come out as CR LF; the break just before the closing ']' is trimmed, and
    // breaks between nodes leave no trace.
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        std::string text = "(;GM[1]C[top\n]\n(;B[pd]C[one\ntwo\n\nthree\n]\n;W[qf]))\n";
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
            text.replace(at, 1, lineEnd);
            // Stepping over the inserted text is needed for "\r\n": it contains a '\n' itself,
            // which the next search would otherwise find again without end.
            at += std::strlen(lineEnd);
        }
        TSgfParser tree;
        tree.ParseText(text);
        EXPECT_EQ(describeTree(tree),
                  (std::vector<std::string>{"20,20 k0 d0 #0 {15,3}",
                                            "15,3 k1 d1 #1 {16,5} c=one\\r\\ntwo\\r\\n\\r\\nthree",
                                            "16,5 k2 d2 #1"}));
        EXPECT_EQ(tree.Info.RootComment, "top");
    }
}

TEST(Reader, DecodesCommentsFromGbk) {
    // "脱先" in GBK, then a byte that starts no character, then a lead byte cut short.
    TSgfParser tree;
    tree.ParseText("(;GM[1]C[\xcd\xd1\xcf\xc8](;B[pd]C[\xcd\xd1\xcf\xc8\xff!\xcd]))");
    ASSERT_NE(tree.Current, nullptr);
    // The byte 0xff and the final 0xcd each turn into one U+FFFD, and the '!' between them
    // survives, so a bad byte doesn't take its neighbour along. In the literal the '!' also ends
    // the hex escape before it.
    EXPECT_EQ(tree.Current->Comment(), u"脱先\uFFFD!\uFFFD");
    EXPECT_EQ(tree.Info.RootComment, "\xcd\xd1\xcf\xc8") << "narrow texts keep their bytes";
}

TEST(Reader, FillsInfoWithTheWholeValueBuffer) {
    // The trailing spaces are part of the stored value, so the comparisons below include them:
    // "gn" is expected as 2 bytes and 998 spaces.
    auto padded = [](std::string value) {
        value.resize(1000, ' ');
        return value;
    };
    TSgfParser tree;
    // PB and EV occur again inside variations, which shows that game information is taken from
    // later nodes too and that the last one read wins.
    tree.ParseText("(;EV[ev]GN[gn]PB[pb]BR[5d]PW[pw]WR[wr]DT[dt]PC[pc]RE[re]GC[gc][more]\n"
                   "(;B[pd]PB[later])(;W[dd]EV[\r\n]))");
    const InfoHeader& info = tree.Info;
    EXPECT_EQ(info.Event, padded("\r\n")) << "later values replace earlier ones, untrimmed";
    EXPECT_EQ(info.GameName, padded("gn"));
    EXPECT_EQ(info.PlayerBlack, padded("later"));
    EXPECT_EQ(info.BlackRank, padded("5d"));
    EXPECT_EQ(info.PlayerWhite, padded("pw"));
    EXPECT_EQ(info.WhiteRank, padded("wr"));
    EXPECT_EQ(info.Date, padded("dt"));
    EXPECT_EQ(info.Place, padded("pc"));
    EXPECT_EQ(info.Result, padded("re"));
    EXPECT_EQ(info.GameComment, padded("gc")) << "a further value is dropped";
    // GC fills GameComment and leaves the root comment alone. RootComment is also the one text
    // here that is not padded.
    EXPECT_EQ(info.RootComment, "");
    // None of PB, BR, PW, WR starts a move.
    EXPECT_EQ(describeTree(tree), (std::vector<std::string>{"20,20 k0 d0 #0 {15,3|3,3}",
                                                            "15,3 k1 d1 #1", "3,3 k2 d1 #2"}));
}

TEST(Reader, MarksAndSquaresTakeWholeBuffers) {
    TSgfParser tree;
    tree.ParseText("(;GM[1](;B[pd]MA[aa][bb]SQ[cc] [dd]))");
    ASSERT_NE(tree.Current, nullptr);
    // Each value occupies a full 1000 bytes and no bar separates them, so "bb" begins at offset
    // 1000. The second SQ value is lost because a blank stands before its '['.
    EXPECT_EQ(tree.Current->Marks(), "aa" + std::string(998, ' ') + "bb" + std::string(998, ' '));
    EXPECT_EQ(tree.Current->Squares(), "cc" + std::string(998, ' '));
}

// Nothing of a value is dropped, however long; a shorter game information value is padded to
// the 1000 bytes the library format was made for.
TEST(Reader, KeepsALongValueWhole) {
    // With 999 bytes in front, the CR LF of the GC value lies across the 1000-byte mark: CR is
    // byte 1000 and LF byte 1001. The short EV value that follows must be padded with spaces and
    // show nothing of the long one.
    std::string x999(999, 'x');
    TSgfParser tree;
    tree.ParseText("(;GC[" + x999 + "\r\nyyy]EV[e](;B[pd]C[" + x999 + "yz" +
                   std::string(3000, 'q') + "]))");
    EXPECT_EQ(tree.Info.GameComment, x999 + "\r\nyyy");
    EXPECT_EQ(tree.Info.Event, "e" + std::string(999, ' '));
    ASSERT_NE(tree.Current, nullptr);
    EXPECT_EQ(tree.Current->Comment(),
              std::u16string(999, u'x') + u"yz" + std::u16string(3000, u'q'));
}

TEST(Reader, NestsDeeperThanFourHundredVariations) {
    // 450 moves, each in a variation of its own, then two variations at the bottom and one
    // more at the top after everything has been closed again.
    constexpr int kDepth = 450;
    std::string text = "(;GM[1]";
    // Colours alternate, because two moves of one colour in a row would get a pass node between
    // them and upset the count. The last turn, i = 449, is odd, so the deepest move is white at
    // depth 450.
    for (int i = 0; i < kDepth; ++i)
        text += i % 2 ? "(;W[bb]" : "(;B[aa]";
    text += "(;B[cc])(;B[dd])";
    // These brackets close the 450 nested variations but leave the outermost one open, so B[pd]
    // must return to depth 1 as the root's second child.
    text += std::string(kDepth, ')') + "(;B[pd]))";

    TSgfParser tree;
    tree.ParseText(text);
    const std::vector<std::string> nodes = describeTree(tree);
    // Root, 450 moves, two at the bottom and one at the top make 454 nodes. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(nodes.size(), size_t(kDepth + 4));
    EXPECT_EQ(nodes[0], "20,20 k0 d0 #0 {0,0|15,3}");
    EXPECT_EQ(nodes[kDepth], "1,1 k2 d450 #1 {2,2|3,3}");
    EXPECT_EQ(nodes[kDepth + 1], "2,2 k1 d451 #1");
    EXPECT_EQ(nodes[kDepth + 2], "3,3 k1 d451 #2");
    EXPECT_EQ(nodes[kDepth + 3], "15,3 k1 d1 #2");
}

// Gives each test a scratch directory that is created before it and removed with its contents
// after it. The process id in the name keeps test programs running at the same time apart.
class ReaderFiles : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("malvoren-reader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        // Binary mode keeps line ends exactly as given. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before the caller hands the path to the
        // parser. Writing to the same name again replaces the old contents.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(ReaderFiles, ParseOfASecondFileReplacesTheTreeButNotInfo) {
    TSgfParser tree;
    tree.Parse(write("one.sgf", "(;GN[one]PB[black]C[first](;B[pd];W[qf]))"));
    // Two moves; the root is not counted.
    ASSERT_EQ(tree.Count, 2);
    tree.Parse(write("two.sgf", "(;GN[two](;W[dd]))"));
    EXPECT_EQ(describeTree(tree),
              (std::vector<std::string>{"20,20 k0 d0 #0 {3,3}", "3,3 k2 d1 #1"}));
    // The compared space is the first byte of the padding, so the stored name has to end right
    // after "two".
    EXPECT_EQ(tree.Info.GameName.substr(0, 4), "two ");
    EXPECT_EQ(tree.Info.PlayerBlack.substr(0, 6), "black ");
    // The second file has no C, so the text from the first one stays. A caller that wants fresh
    // Info needs a new parser.
    EXPECT_EQ(tree.Info.RootComment, "first");
}

TEST_F(ReaderFiles, AFileThatCannotBeOpenedLeavesAnEmptyTree) {
    const std::string missing = (dir_ / "missing.sgf").string();
    // Two ways to fail: a path that doesn't exist, and a directory, which exists but can't be read
    // as a file.
    for (const std::string& name : {missing, dir_.string()}) {
        SCOPED_TRACE(name);
        TSgfParser tree;
        // A good file is read first, so that the null checks below prove the old tree was dropped
        // and not merely that none was ever built.
        tree.Parse(write("good.sgf", "(;GN[kept]C[root](;B[pd]))"));
        ASSERT_NE(tree.Root, nullptr);
        try {
            tree.Parse(name);
            // Reached only when Parse returns normally. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const FileOpenError& error) {
            EXPECT_STREQ(error.what(), ("Cannot open file " + name + ".").c_str());
        }
        // Checked after the handler: the failed call has already emptied the tree by the time it
        // throws, while Info still holds what the good file gave.
        EXPECT_EQ(tree.Root, nullptr);
        EXPECT_EQ(tree.Current, nullptr);
        EXPECT_EQ(tree.Count, 0);
        EXPECT_EQ(tree.Info.GameName.substr(0, 5), "kept ");
        EXPECT_EQ(tree.Info.RootComment, "root");
    }
}

TEST_F(ReaderFiles, ALargeFileReadInPiecesGivesWhatItsWholeTextGives) {
    // The reader takes a file a piece at a time (64 KiB) and carries a line that is not yet
    // complete over to the next piece: a CR LF split between two pieces must stay one line end,
    // and a line longer than a piece must come out whole.
    constexpr size_t kPiece = size_t(64) << 10;
    // Nodes up to `end`, then a comment with a line break whose first byte falls on `end`.
    auto breakAt = [](size_t end, std::string_view lineEnd) {
        std::string text = "(;GM[1]C[root]\r\n";
        // Each added line is 12 bytes, so the loop stops with 29 to 40 bytes left before end. The
        // opening below takes 8 of them, which leaves at least 21 for the filler, so end -
        // text.size() can't wrap around.
        for (int i = 0; text.size() + 40 < end; ++i)
            text += i % 2 ? ";W[qf]C[w]\r\n" : ";B[pd]C[b]\r\n";
        text += ";B[dd]C[";
        text += std::string(end - text.size(), 'x');
        text += lineEnd;
        return text + "after];W[cc])";
    };
    std::string mixed = "(;GM[1]";
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r"};
    // Nodes come in threes, the first opening a variation and the third closing it. The line end
    // inside a comment changes with each node and the one after it every four nodes, so 16 nodes
    // run through all the pairs. Comment lengths from 0 to 49 keep shifting where the breaks fall
    // within a piece.
    for (int i = 0; mixed.size() < 3 * kPiece; ++i) {
        mixed += i % 3 ? ";W[qf]" : "(;B[pd]";
        mixed += "C[" + std::string(size_t(i % 50), 'c') + ends[i % 4] + "d]";
        mixed += ends[(i / 4) % 4];
        if (i % 3 == 2) mixed += ")";
    }
    mixed += ")";
    struct Case {
        const char* name;
        std::string text;
    };
    // Offsets count from 0, so kPiece - 1 puts the CR on the last byte of the first piece and the
    // LF on the first byte of the second. The long comment has 163840 bytes, two and a half
    // pieces, so at least one piece holds no line end at all.
    const Case cases[] = {
        {"CR LF split between two pieces", breakAt(kPiece - 1, "\r\n")},
        {"CR alone at the end of a piece", breakAt(kPiece - 1, "\ryz")},
        {"LF at the start of a piece", breakAt(kPiece, "\n")},
        {"a line longer than two pieces",
         "(;GM[1];B[pd]C[" + std::string(kPiece * 5 / 2, 'x') + "];W[qf]C[y])"},
        {"every kind of line end", mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSgfParser fromFile;
        fromFile.Parse(write("large.sgf", c.text));
        TSgfParser fromText;
        fromText.ParseText(c.text);
        // Two empty trees would compare equal, so this makes sure that there is something to
        // compare.
        EXPECT_GT(fromText.Count, 0);
        // The text parse serves as the reference, so the expected nodes needn't be spelled out;
        // describeTree also checks the links and counts of both trees.
        EXPECT_EQ(describeTree(fromFile), describeTree(fromText));
        EXPECT_EQ(fromFile.Info.RootComment, fromText.Info.RootComment);
    }
}

} // namespace
} // namespace malvoren
