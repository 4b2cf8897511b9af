// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Position.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace malvoren::test {

// A diagram is a board region as text: rows of '.' (empty), 'X' (black) and 'O' (white), each
// ended by '\n'.
//
// The start position with the diagram's stones written from (firstRow, firstCol) on, as setup
// stones (move number -1). Positions live on the heap: each carries its whole history.
std::unique_ptr<Position> positionFromDiagram(std::string_view diagram, int32_t firstRow = 1,
                                              int32_t firstCol = 1);

// The whole board, 19 rows of '.', 'X' and 'O' joined by newlines; '?' marks any other code.
std::string boardText(const Position& position);

// boardText of an otherwise empty board carrying the diagram.
std::string boardText(std::string_view diagram, int32_t firstRow = 1, int32_t firstCol = 1);

// Whether the ring around the board still holds kBorder everywhere.
bool borderIntact(const Position& position);

// What a window shows of a position: everything but the history.
struct Shown {
    StoneGrid stones;
    NumberGrid moveNumbers;
    uint8_t sideToMove;
    int32_t moveIndex;
    int32_t moveCounter;
    std::string koPoint;
    bool operator==(const Shown&) const = default;
};
Shown shown(const Position& position);

} // namespace malvoren::test
