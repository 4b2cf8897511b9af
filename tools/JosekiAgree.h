// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace malvoren {

// A joseki file written by others, read the standard way: values may hold "\"-escaped
// characters and come in lists, B[] and B[tt] are passes, nodes without a move are skipped (their
// children belong to the move before them), and a move of the same colour as the move before it
// gets a pass of the other colour in between, as a joseki file means it (the other side played
// elsewhere). Only the first game tree and its variations are read; text before it is skipped.
struct ReferenceTree {
    struct Node {
        uint8_t colour = 0; // 1 black, 2 white; 0 for the root
        int8_t x = -1;      // column 0..18; 19 for a pass
        int8_t y = -1;      // row 0..18; 19 for a pass
        std::vector<int32_t> children;
    };
    std::string name;
    std::vector<Node> nodes; // nodes[0] is the root, without a move
};

ReferenceTree readReference(std::string name, std::string_view text);

// The moves within the first kAgreeDepth of each line are the ones measured.
inline constexpr int32_t kAgreeDepth = 12;

// How far the library agrees with the references (see agree below).
struct Agreement {
    struct Row {
        int64_t moves = 0;            // library moves (and passes) at this depth
        std::vector<int64_t> knownBy; // per reference
        int64_t knownByAny = 0;
    };
    std::vector<Row> byDepth; // index 0 is depth 1

    // A place where a line first leaves every reference: the line from the root in SGF letters
    // ("pd nc qf", "tt" a pass) and what the references play there instead, in the library's
    // orientation ("B qf", "W tt"), sorted; empty when every reference's line ends there.
    struct Departure {
        std::string line;
        std::vector<std::string> instead;
    };
    std::vector<Departure> departures; // in the order the walk meets them

    Row total() const;
};

// Walks the library as the browser does (every child point and every pass from the root, depth
// first, as FindChild finds the child), together with each reference. A move is known to a
// reference when the reference has a move of the same colour on the same point (or a pass) at
// the same place of its tree under a board symmetry that maps the line so far onto that place;
// each of the eight symmetries is tried, and each is held for the rest of the line.
Agreement agree(std::string_view libraryText, const std::vector<ReferenceTree>& references);

// The report `malvoren-tree agree` prints.
void printAgreement(const Agreement& agreement, const std::vector<ReferenceTree>& references,
                    std::string& out);

} // namespace malvoren
