// SPDX-License-Identifier: GPL-3.0-or-later
#include "JosekiAgree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace malvoren {
namespace {

// The moves of a reference's first line, each "B pd" or "W tt", following first children.
std::vector<std::string> firstLine(const ReferenceTree& tree) {
    std::vector<std::string> moves;
    for (int32_t at = 0; !tree.nodes[size_t(at)].children.empty();) {
        at = tree.nodes[size_t(at)].children.front();
        const ReferenceTree::Node& node = tree.nodes[size_t(at)];
        moves.push_back(std::string(node.colour == 1 ? "B " : "W ") + char('a' + node.x) +
                        char('a' + node.y));
    }
    return moves;
}

TEST(ReadReference, ReadsMovesTheStandardWay) {
    // Text before the tree holds "(" and ";"; comments hold escaped "]", ";" and "("; a setup
    // list and comment nodes carry no move; W[] and B[tt] are passes; the second game tree and
    // anything after the first tree's end are not read.
    const ReferenceTree tree = readReference(
        "ref", "licence; see (the file)\n(;GM[1]AB[aa][bb]C[start \\] ; (x];B[pd]C[a;b]\n"
               ";C[# a note];W[nc]MA[mj];B[tt];W[qf]\n;W[]LB[pd:A])(;B[dd])");
    EXPECT_EQ(firstLine(tree),
              (std::vector<std::string>{"B pd", "W nc", "B tt", "W qf", "B tt", "W tt"}))
        << "a pass of the other colour between two white moves";
    EXPECT_EQ(tree.nodes.size(), 7u);
}

TEST(ReadReference, KeepsEveryVariationAndRepeatedChildren) {
    const ReferenceTree tree = readReference("ref", "(;B[pd](;W[nc];B[pf])(;W[nc];B[qf])(;W[qf]))");
    ASSERT_EQ(tree.nodes.size(), 7u);
    EXPECT_EQ(tree.nodes[1].children.size(), 3u);
    EXPECT_TRUE(readReference("ref", "no tree here (at all; none)").nodes.size() == 1);
}

struct AgreeCase {
    const char* name;
    const char* library;
    std::vector<const char*> references;
    std::vector<int64_t> knownByDepth;   // any reference, depth 1 on; the rest must be 0
    std::vector<std::string> departures; // "line: instead"
};

std::string departureText(const Agreement::Departure& d) {
    std::string text = d.line + ":";
    for (const std::string& move : d.instead)
        text += " " + move;
    return text;
}

TEST(Agree, KnowsAMoveOnlyWhereAReferenceLeadsToIt) {
    const AgreeCase cases[] = {
        // The reference's line, turned over the diagonal, is the first line; turned half round,
        // it is the second: each line is known under a symmetry of its own.
        {"mirrored line",
         "(;GM[1];B[pd](;W[nc];B[qf])(;W[qf];B[nc]))",
         {"(;B[dp];W[cn];B[fq])"},
         {1, 2, 2},
         {}},
        // fq would match qf on its own, but no one symmetry carries the whole line onto it.
        {"one symmetry per line",
         "(;GM[1];B[pd];W[nc];B[qf])",
         {"(;B[pd];W[nc];B[fq])"},
         {1, 1, 0},
         {"pd nc qf: B fq"}},
        // At the root every symmetry is open, so the references' move shows in all four corners.
        {"colour mismatch",
         "(;GM[1];B[pd];W[qf])",
         {"(;W[pd];B[qf])"},
         {0, 0},
         {"pd: W dd W dp W pd W pp"}},
        // The library's tenuki is a pass the reader inserts between two white moves; the
        // references write it as W[], B[tt] or two white moves.
        {"tenuki",
         "(;GM[1];B[pd];W[nc];W[qf])",
         {"(;B[pd];W[nc];B[];W[qf])", "(;B[dp];W[cn];B[tt];W[fq])", "(;B[pd];W[nc];W[qf])"},
         {1, 1, 1, 1},
         {}},
        {"tenuki not in the reference",
         "(;GM[1];B[pd];W[nc];W[qf])",
         {"(;B[pd];W[nc](;B[pf])(;B[qf]))"},
         {1, 1, 0, 0},
         {"pd nc tt: B pf B qf"}},
        // The reference holds W nc twice; the library's line goes on under the second.
        {"repeated child",
         "(;GM[1];B[pd];W[nc];B[qf];W[pb])",
         {"(;B[pd](;W[nc];B[pf])(;W[nc];B[qf];W[pb]))"},
         {1, 1, 1, 1},
         {}},
        {"reference ends",
         "(;GM[1];B[pd];W[nc];B[qf])",
         {"(;B[pd];W[nc])"},
         {1, 1, 0},
         {"pd nc qf:"}},
    };
    for (const AgreeCase& c : cases) {
        std::vector<ReferenceTree> references;
        for (const char* text : c.references)
            references.push_back(readReference("ref", text));
        const Agreement agreement = agree(c.library, references);
        ASSERT_EQ(agreement.byDepth.size(), size_t(kAgreeDepth)) << c.name;
        for (size_t d = 0; d < agreement.byDepth.size(); ++d) {
            const int64_t expected = d < c.knownByDepth.size() ? c.knownByDepth[d] : 0;
            EXPECT_EQ(agreement.byDepth[d].knownByAny, expected) << c.name << " depth " << d + 1;
        }
        std::vector<std::string> departures;
        for (const Agreement::Departure& d : agreement.departures)
            departures.push_back(departureText(d));
        EXPECT_EQ(departures, c.departures) << c.name;
    }
}

TEST(Agree, CountsEachReferenceAndStopsAfterTheMeasuredDepth) {
    std::string library = "(;GM[1]";
    std::string reference = "(";
    for (int i = 0; i < kAgreeDepth + 3; ++i) {
        const std::string move =
            std::string(i % 2 == 0 ? ";B[" : ";W[") + char('a' + i) + (i < 6 ? "a]" : "b]");
        library += move;
        if (i != 1) reference += move; // from the second move on the reference plays elsewhere
    }
    library += ")";
    reference += ")";
    const std::vector<ReferenceTree> references = {readReference("whole", library),
                                                   readReference("other", reference)};
    const Agreement agreement = agree(library, references);
    const Agreement::Row total = agreement.total();
    EXPECT_EQ(total.moves, kAgreeDepth);
    EXPECT_EQ(total.knownBy, (std::vector<int64_t>{kAgreeDepth, 1}));
    EXPECT_EQ(total.knownByAny, kAgreeDepth);

    std::string report;
    printAgreement(agreement, references, report);
    EXPECT_NE(report.find("reference R2: other ("), std::string::npos) << report;
    EXPECT_NE(report.find("\nall\t12\t12\t1\t12\t100.0%\n"), std::string::npos) << report;
    EXPECT_NE(report.find("leaves the references: 0 lines\n"), std::string::npos) << report;
}

} // namespace
} // namespace malvoren
