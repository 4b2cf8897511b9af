// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Board.h"

#include <string>

namespace malvoren {
class BrowsingModel;
class Position;
class TSgfParser;
} // namespace malvoren

namespace malvoren::test {

// What must hold of every tree the reader makes, whatever the text: the list is linked in
// reading order, Count counts it, the look-ups answer nodes of the right depth and place, and
// every node's texts can be read. Returns the first thing that does not hold, or an empty text.
// Linear in the size of the tree; the reader fuzzer, the model's tests and the monkey call it.
std::string checkInvariants(const TSgfParser& tree);

// What must hold of the browsing model after any step: the position's history index in range, a
// node on show exactly when the library has one, and the branches those of the node on show.
// With `soundLibrary` (a library whose every branch leads to a child of its node, as `check`
// makes sure), also: the index one more than the moves and passes between the root and the node
// on show, and the stones in chains that each have a liberty unless setup stones were shown on
// the way. Returns the first fault, or an empty text.
std::string checkInvariants(const BrowsingModel& model, bool soundLibrary = false);

// The stones on the board, row by row from the top, in SGF letters: "pd:X1 qc:O" (a number only
// where the stone has one).
std::string stonesText(const Position& position);

// Every stone on the board belongs to a chain that touches an empty point. A plain flood fill
// with explicit bounds, written apart from the rules' own walks.
bool everyChainHasALiberty(const StoneGrid& stones);

} // namespace malvoren::test
