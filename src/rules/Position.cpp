// SPDX-License-Identifier: GPL-3.0-or-later
#include "Position.h"

#include <algorithm>
#include <cstddef>

namespace malvoren {

namespace {

// Keeps the board state on show and a history of such states in step. The state lives in the
// PositionState base and moveIndex picks its history slot, so saving and restoring copy only the
// base. Stepping changes moveIndex first and then reads that slot back.
bool isSlot(int32_t index) {
    return index >= 1 && index <= kHistorySlots;
}

} // namespace

PositionState::PositionState() {
    // The ring outside 1..kBoardSize keeps this value, so a neighbour of an edge point never reads
    // as empty.
    for (auto& row : stones)
        row.fill(kBorder);
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col)
            stones[row][col] = kEmpty;
    }
    for (auto& row : moveNumbers)
        row.fill(-1);
}

void PositionState::setSetupStone(int32_t row, int32_t col, uint8_t code) {
    if (!onBoard(row, col) || (code != kBlack && code != kWhite && code != kEmpty)) return;
    stones[row][col] = code;
    moveNumbers[row][col] = -1;
}

void History::save(int32_t index, const PositionState& state) {
    if (isSlot(index)) slots_[size_t(index)] = state;
}

const PositionState* History::at(int32_t index) const {
    return isSlot(index) ? &slots_[size_t(index)] : nullptr;
}

void History::copyFrom(const History& source, int32_t last) {
    if (&source == this) return;
    // `last` 0 or below gives end 1, an empty range; 400 gives 401, one past the last slot.
    const auto end = size_t(std::clamp(last, 0, kHistorySlots)) + 1;
    std::copy(source.slots_.begin() + 1, source.slots_.begin() + std::ptrdiff_t(end),
              slots_.begin() + 1);
}

void Position::resetBoard() {
    static_cast<PositionState&>(*this) = PositionState();
    moveIndex = 1;
}

void Position::saveSnapshot() {
    history_.save(moveIndex, *this);
}

void Position::restoreSnapshot() {
    if (const PositionState* saved = history_.at(moveIndex))
        static_cast<PositionState&>(*this) = *saved;
}

bool Position::stepBack() {
    if (moveIndex <= 1) return false;
    // restoreSnapshot reads moveIndex, so it must drop first.
    --moveIndex;
    restoreSnapshot();
    return true;
}

bool Position::stepTo(int32_t index, int32_t last) {
    // With `last` 500 the limit is still 400.
    if (index < 1 || index > std::min(last, kHistorySlots) || index == moveIndex) return false;
    moveIndex = index;
    restoreSnapshot();
    return true;
}

bool Position::pass() {
    if (historyFull()) return false;
    sideToMove = otherSide(sideToMove);
    ++moveIndex;
    return true;
}

void Position::copyFrom(const Position& source) {
    if (&source == this) return;
    static_cast<PositionState&>(*this) = source;
    // Clamped before the next line uses it as the number of slots to copy.
    moveIndex = std::clamp(source.moveIndex, 1, kHistorySlots);
    history_.copyFrom(source.history_, moveIndex);
}

} // namespace malvoren
