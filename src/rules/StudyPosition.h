// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Position.h"

#include <cstdint>

namespace malvoren {

// The study window's state: a copy of the browser's position and history to play on freely,
// the highest slot that Next may reach, and the copy taken at opening that reset returns to.
//
// Invariant: 1 <= position.moveIndex <= lastIndex <= 400, and after every operation here slot
// `moveIndex` holds the position on show.
class StudyPosition {
  public:
    Position position;
    int32_t lastIndex = 1;

    // Opening: the browser's position and history slots 1..moveIndex, taken into the working
    // state and into the opening copy; `lastIndex` := `moveIndex`. The browser saves its
    // position into its slot `moveIndex` before it opens the study window.
    explicit StudyPosition(const Position& browser);

    // A free move on any empty point (the window calls position.saveSnapshot first, as for
    // every left click). When accepted: finishMove, `lastIndex` := `moveIndex` (what Next could
    // reach beyond it is dropped), and the new position is saved into its slot.
    Placement play(int32_t row, int32_t col);

    // Previous: when `moveIndex` > 1, one slot back and restored. Returns whether it moved.
    bool previous();

    // Next: when `moveIndex` < `lastIndex`, one slot on and restored. Returns whether it moved.
    bool next();

    // Reset: the opening copy comes back, history slots 1..moveIndex included, and
    // `lastIndex` := `moveIndex`. Slots above it stay as they are; Next cannot reach them.
    void restoreOriginal();

    const Position& initial() const { return initial_; }

  private:
    Position initial_;
};

} // namespace malvoren
