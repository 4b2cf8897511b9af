// SPDX-License-Identifier: GPL-3.0-or-later
#include "StudyPosition.h"

namespace malvoren {

// Lets moves be tried on a copy of a position: play extends the history, previous and next step
// through it, and restoreOriginal returns to a second, untouched copy.
StudyPosition::StudyPosition(const Position& browser) {
    position.copyFrom(browser);
    initial_.copyFrom(browser);
    lastIndex = position.moveIndex;
}

Placement StudyPosition::play(int32_t row, int32_t col) {
    Placement placement = position.play(row, col);
    if (placement.outcome == Outcome::Accepted) {
        lastIndex = position.moveIndex;
        position.saveSnapshot();
    }
    return placement;
}

bool StudyPosition::previous() {
    return position.stepBack();
}

bool StudyPosition::next() {
    // At lastIndex this asks for one slot too many, and stepTo refuses.
    return position.stepTo(position.moveIndex + 1, lastIndex);
}

void StudyPosition::restoreOriginal() {
    position.copyFrom(initial_);
    lastIndex = position.moveIndex;
}

} // namespace malvoren
