// SPDX-License-Identifier: GPL-3.0-or-later
#include "Position.h"

#include <algorithm>

namespace malvoren {

namespace {

bool isSlot(int32_t index) {
    return index >= 1 && index <= kHistorySlots;
}

} // namespace

Position::Position() {
    for (auto& row : stones)
        row.fill(kBorder);
    resetBoard();
    historyStones.fill(stones);
    historyMoveNumbers.fill(moveNumbers);
    historySideToMove.fill(sideToMove);
    historyKoPoint.fill(koPoint);
    historyMoveCounter.fill(moveCounter);
}

void Position::resetBoard() {
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col)
            stones[row][col] = kEmpty;
    }
    for (auto& row : moveNumbers)
        row.fill(-1);
    sideToMove = kBlack;
    moveIndex = 1;
    moveCounter = 1;
    koPoint.clear();
}

void Position::saveSnapshot() {
    if (!isSlot(moveIndex)) return;
    historyStones[moveIndex] = stones;
    historyMoveNumbers[moveIndex] = moveNumbers;
    historySideToMove[moveIndex] = sideToMove;
    historyKoPoint[moveIndex] = koPoint;
    historyMoveCounter[moveIndex] = moveCounter;
}

void Position::restoreSnapshot() {
    if (!isSlot(moveIndex)) return;
    stones = historyStones[moveIndex];
    moveNumbers = historyMoveNumbers[moveIndex];
    sideToMove = historySideToMove[moveIndex];
    koPoint = historyKoPoint[moveIndex];
    moveCounter = historyMoveCounter[moveIndex];
}

bool Position::stepBack() {
    if (moveIndex <= 1) return false;
    --moveIndex;
    restoreSnapshot();
    return true;
}

bool Position::pass() {
    if (historyFull()) return false;
    sideToMove = otherSide(sideToMove);
    ++moveIndex;
    return true;
}

void Position::setSetupStone(int32_t row, int32_t col, uint8_t code) {
    if (!onBoard(row, col) || (code != kBlack && code != kWhite && code != kEmpty)) return;
    stones[row][col] = code;
    moveNumbers[row][col] = -1;
}

void Position::copyFrom(const Position& source) {
    if (&source == this) return;
    stones = source.stones;
    moveNumbers = source.moveNumbers;
    sideToMove = source.sideToMove;
    moveIndex = std::clamp(source.moveIndex, 1, kHistorySlots);
    moveCounter = source.moveCounter;
    koPoint = source.koPoint;
    for (int32_t slot = 1; slot <= moveIndex; ++slot) {
        historyStones[slot] = source.historyStones[slot];
        historyMoveNumbers[slot] = source.historyMoveNumbers[slot];
        historySideToMove[slot] = source.historySideToMove[slot];
        historyKoPoint[slot] = source.historyKoPoint[slot];
        historyMoveCounter[slot] = source.historyMoveCounter[slot];
    }
}

} // namespace malvoren
