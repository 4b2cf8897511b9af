// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SgfParser.h"

#include <cstdint>
#include <ostream>

namespace malvoren {

// Writes the whole tree as text: the eleven info lines, the count, then one line per node in
// list order. UTF-8, fields separated by TAB, with backslash, TAB, CR and LF escaped.
void dumpTree(const TSgfParser& tree, std::ostream& out);

// Figures of a loaded library.
struct TreeStats {
    int64_t nodes = 0;      // the reader's Count: every node but the root
    int64_t moveNodes = 0;  // nodes with a move of their own
    int64_t passNodes = 0;  // nodes at the pass point that are not setup nodes
    int64_t setupNodes = 0; // nodes that carry one setup stone
    int64_t leaves = 0;     // root, move and pass nodes without children
    int64_t deepestLine = 0;
    int64_t labelledNodes = 0;
    int64_t annotatedNodes = 0; // with TE, BM, DO, IT, GB, GW, DM or UC
    int64_t commentedNodes = 0; // the root counts when the library has a root comment
};

TreeStats collectStats(const TSgfParser& tree);

// Writes the figures one a line, "name value", then load_ms.
void printStats(const TreeStats& stats, double loadMilliseconds, std::ostream& out);

} // namespace malvoren
