// SPDX-License-Identifier: GPL-3.0-or-later
#include "Diagram.h"

#include <gtest/gtest.h>

namespace malvoren::test {

// Each newline moves down a row and returns to `firstCol`. A bad mark is recorded as a test
// failure without ending the parse, so the caller still gets a position.
std::unique_ptr<Position> positionFromDiagram(std::string_view diagram, int32_t firstRow,
                                              int32_t firstCol) {
    auto position = std::make_unique<Position>();
    int32_t row = firstRow;
    int32_t col = firstCol;
    for (const char mark : diagram) {
        if (mark == '\n') {
            ++row;
            col = firstCol;
            continue;
        }
        // A '.' beyond the edge is reported as well, although it would set no stone.
        if (!onBoard(row, col) || (mark != '.' && mark != 'X' && mark != 'O'))
            ADD_FAILURE() << "diagram mark '" << mark << "' at " << row << "," << col;
        else if (mark != '.')
            position->setSetupStone(row, col, mark == 'X' ? kBlack : kWhite);
        // The column advances after a bad mark too, which keeps the rest of the row in place.
        ++col;
    }
    return position;
}

std::string boardText(const Position& position) {
    std::string text;
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col) {
            const uint8_t code = position.stones[row][col];
            text += code == kEmpty ? '.' : code == kBlack ? 'X' : code == kWhite ? 'O' : '?';
        }
        text += '\n';
    }
    return text;
}

std::string boardText(std::string_view diagram, int32_t firstRow, int32_t firstCol) {
    return boardText(*positionFromDiagram(diagram, firstRow, firstCol));
}

bool borderIntact(const Position& position) {
    // The index runs from 0 to `kBoardSize + 1`, so the four corners of the ring are covered along
    // with its sides.
    for (int32_t i = 0; i <= kBoardSize + 1; ++i) {
        if (position.stones[0][i] != kBorder || position.stones[kBoardSize + 1][i] != kBorder ||
            position.stones[i][0] != kBorder || position.stones[i][kBoardSize + 1] != kBorder)
            return false;
    }
    return true;
}

// The values follow the member order of `Shown`. Swapping `moveIndex` and `moveCounter` would
// still compile, as both are `int32_t`.
Shown shown(const Position& position) {
    return {position.stones,    position.moveNumbers, position.sideToMove,
            position.moveIndex, position.moveCounter, position.koPoint};
}

} // namespace malvoren::test
