// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace malvoren::bench {

inline constexpr uint64_t kDefaultLibrarySeed = 0x4d616c766f72656eULL;

// Figures of a generated library, counted while it is written.
struct LibraryFigures {
    // What the reader's Count comes to: one per move, one per pass it inserts between two moves
    // of one colour, one per setup stone written first in a node.
    int64_t nodes = 0;
    int64_t bytes = 0;
    int64_t lines = 0;
    int64_t comments = 0;
    int64_t longComments = 0; // 300 bytes or more
    int64_t labelledNodes = 0;
    int64_t setupStones = 0; // stones of setup nodes
    int64_t listStones = 0;  // AB/AW stones written after another value of a move node
    int64_t tenukis = 0;     // moves that follow a move of their own colour
    int shallowestLeaf = 0;  // in moves from the root, inserted passes included
    int deepestLeaf = 0;
};

// Writes a joseki-shaped library of `targetNodes` nodes in the library's own dialect: GBK text
// with CRLF line ends, the game information in a first node, then one node a line with its move
// property first. The first three levels branch three ways; below them variations branch two or
// three ways until what is left fits in one line, and every line ends 8 to 20 moves deep.
// Comments, labels, stone lists, setup nodes and moves after a tenuki are sprinkled in.
// The same seed and target always give the same bytes.
LibraryFigures writeLibrary(std::ostream& out, int64_t targetNodes,
                            uint64_t seed = kDefaultLibrarySeed);

// The same, as one string.
std::string generateLibrary(int64_t targetNodes, uint64_t seed = kDefaultLibrarySeed);

// The same, into a file; throws std::runtime_error when the file cannot be written.
LibraryFigures writeLibraryFile(const std::string& fileName, int64_t targetNodes,
                                uint64_t seed = kDefaultLibrarySeed);

} // namespace malvoren::bench
