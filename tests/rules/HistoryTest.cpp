// SPDX-License-Identifier: GPL-3.0-or-later
#include "Diagram.h"
#include "StudyPosition.h"

#include <gtest/gtest.h>

#include <vector>

namespace malvoren::test {
namespace {

// A left click on a board: the current slot is saved before anything else.
Outcome click(Position& position, int32_t row, int32_t col) {
    position.saveSnapshot();
    return position.play(row, col).outcome;
}

// The snapshot goes through study.position but the move through study.play, because lastIndex
// belongs to the study: a move made on study.position directly would advance moveIndex and leave
// lastIndex where it was.
Outcome click(StudyPosition& study, int32_t row, int32_t col) {
    study.position.saveSnapshot();
    return study.play(row, col).outcome;
}

// False means the history was full and the pass ignored. The snapshot is taken before that is
// known, as in click.
bool passButton(Position& position) {
    position.saveSnapshot();
    return position.pass();
}

// Black takes the ko in the upper left corner with its first stone.
const char* const kKoCorner = ".XO.\n"
                              "XO.O\n"
                              ".XO.\n";

// The browser after: black takes the ko, white passes, black plays elsewhere. `states` gets
// what was shown before each of the three actions and after the last, slot by slot.
std::unique_ptr<Position> browserAfterThreeActions(std::vector<Shown>& states) {
    // The diagram starts in slot 1 with the next number 1. The ko capture leads to slot 2 and
    // number 2, the pass to slot 3 with the number still 2, and the move at 5-5 to slot 4 and
    // number 3. `states[i]` is therefore what slot i + 1 shows. The last position is not saved
    // here, so a test that opens a study on it calls saveSnapshot first.
    auto browser = positionFromDiagram(kKoCorner);
    states = {shown(*browser)};
    EXPECT_EQ(click(*browser, 2, 3), Outcome::Accepted);
    states.push_back(shown(*browser));
    EXPECT_TRUE(passButton(*browser));
    states.push_back(shown(*browser));
    EXPECT_EQ(click(*browser, 5, 5), Outcome::Accepted);
    states.push_back(shown(*browser));
    return browser;
}

TEST(BrowserHistory, StepBackAtTheStartChangesNothing) {
    auto position = std::make_unique<Position>();
    const auto start = std::make_unique<Position>(*position);
    EXPECT_FALSE(position->stepBack());
    EXPECT_TRUE(*position == *start);
}

// A pass uses up a history slot and changes the side, but not the number of the next stone:
// black's capture is 1, the pass has no number, and black's stone at 5-5 is 2. This is why
// moveIndex and moveCounter are separate and drift apart by one with each pass.
TEST(BrowserHistory, PassKeepsCounterAndKoPoint) {
    std::vector<Shown> states;
    auto browser = browserAfterThreeActions(states);
    const Shown& afterTake = states[1];
    const Shown& afterPass = states[2];
    EXPECT_EQ(afterTake.koPoint, "2-2");
    EXPECT_EQ(afterPass.koPoint, "2-2");
    EXPECT_EQ(afterPass.moveCounter, afterTake.moveCounter);
    EXPECT_EQ(afterPass.moveIndex, afterTake.moveIndex + 1);
    EXPECT_EQ(afterPass.sideToMove, kBlack);
    EXPECT_EQ(afterPass.stones, afterTake.stones);
    EXPECT_EQ(browser->moveNumbers[5][5], 2) << "the stone after a pass bears the next number";
}

TEST(BrowserHistory, StepBackRestoresEachEarlierPositionExactly) {
    std::vector<Shown> states;
    auto browser = browserAfterThreeActions(states);
    // The decrement sits in the condition so that the unsigned index can reach 0: with four states
    // the body runs for 2, 1 and 0. The newest state is left out because the browser is already
    // showing it.
    for (size_t back = states.size() - 1; back-- > 0;) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(browser->stepBack());
        EXPECT_TRUE(shown(*browser) == states[back]);
    }
    EXPECT_FALSE(browser->stepBack());
    EXPECT_EQ(browser->moveIndex, 1);
}

TEST(BrowserHistory, ResetGivesTheStartValues) {
    std::vector<Shown> states;
    auto browser = browserAfterThreeActions(states);
    // One step back from the move at 5-5 brings back the position after the pass, where a ko point
    // is set. The reset then has a ko point, stones and a used history to clear; from the last
    // position the ko point would already have been empty.
    ASSERT_TRUE(browser->stepBack());
    ASSERT_EQ(browser->koPoint, "2-2");
    browser->resetBoard();
    const auto fresh = std::make_unique<Position>();
    EXPECT_TRUE(shown(*browser) == shown(*fresh));
    EXPECT_TRUE(borderIntact(*browser));
}

TEST(BrowserHistory, AtTheLastSlotMovesAndPassesAreIgnoredButStepBackWorks) {
    auto browser = positionFromDiagram("X\n");
    // The index starts at 1, so kHistorySlots - 1 passes reach the last slot.
    for (int32_t i = 1; i < kHistorySlots; ++i)
        ASSERT_TRUE(passButton(*browser));
    ASSERT_EQ(browser->moveIndex, kHistorySlots);
    ASSERT_TRUE(browser->historyFull());

    const auto full = std::make_unique<Position>(*browser);
    EXPECT_FALSE(passButton(*browser));
    EXPECT_EQ(click(*browser, 10, 10), Outcome::Full);
    // Only what is shown is compared here, since both attempts above called saveSnapshot before
    // they were ignored, after the copy in `full` was made.
    EXPECT_TRUE(shown(*browser) == shown(*full));
    EXPECT_EQ(browser->moveIndex, kHistorySlots);

    EXPECT_TRUE(browser->stepBack());
    EXPECT_EQ(browser->moveIndex, kHistorySlots - 1);
    // The number of passes decides the side: 398 is even, so black is to move again.
    EXPECT_EQ(browser->sideToMove, kBlack) << "398 passes after black's start";
}

TEST(StudyHistory, OpenedAtTheStartHasNothingToStepTo) {
    auto browser = std::make_unique<Position>();
    // The start position is put into its slot before the study copies the browser, the same order
    // as in the other tests that open a study.
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    EXPECT_EQ(study->lastIndex, 1);
    EXPECT_FALSE(study->previous());
    EXPECT_FALSE(study->next());
    EXPECT_EQ(click(*study, 4, 4), Outcome::Accepted);
    EXPECT_EQ(study->position.moveNumbers[4][4], 1);
    EXPECT_EQ(study->position.stones[4][4], kBlack);
    EXPECT_EQ(study->lastIndex, 2);
}

TEST(StudyHistory, PlaysOnWithTheBrowsersSideAndNumber) {
    auto browser = std::make_unique<Position>();
    // The pass makes white the side to move without using a number, so the study's first stone
    // must be white and still bear 1.
    ASSERT_TRUE(passButton(*browser));
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    EXPECT_EQ(click(*study, 4, 4), Outcome::Accepted);
    EXPECT_EQ(study->position.stones[4][4], kWhite);
    EXPECT_EQ(study->position.moveNumbers[4][4], 1);
    EXPECT_TRUE(browser->stones[4][4] == kEmpty) << "nothing flows back";
}

TEST(StudyHistory, PreviousAndNextWalkTheBrowsersHistory) {
    std::vector<Shown> states;
    auto browser = browserAfterThreeActions(states);
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    EXPECT_EQ(study->lastIndex, 4);
    EXPECT_FALSE(study->next());
    // Back through states 2, 1 and 0, then forward through 1, 2 and 3. Both ends refuse a further
    // step, and lastIndex, taken from the browser's moveIndex of 4, is the upper end.
    for (size_t back = states.size() - 1; back-- > 0;) {
        ASSERT_TRUE(study->previous());
        EXPECT_TRUE(shown(study->position) == states[back]) << back;
    }
    EXPECT_FALSE(study->previous());
    for (size_t on = 1; on < states.size(); ++on) {
        ASSERT_TRUE(study->next());
        EXPECT_TRUE(shown(study->position) == states[on]) << on;
    }
    EXPECT_FALSE(study->next());
}

TEST(StudyHistory, NextShowsTheLatestMoveAgain) {
    auto browser = positionFromDiagram(kKoCorner);
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    ASSERT_EQ(click(*study, 2, 3), Outcome::Accepted);
    const Shown afterTake = shown(study->position);
    ASSERT_EQ(afterTake.koPoint, "2-2");

    // The capture was made in the study, so the step back shows the browser's own position, which
    // the study's move has not changed.
    ASSERT_TRUE(study->previous());
    EXPECT_TRUE(shown(study->position) == shown(*browser));
    ASSERT_TRUE(study->next());
    EXPECT_TRUE(shown(study->position) == afterTake);
    // White is to move again and 2-2 would take back the single stone. The refusal shows that the
    // slot brings back the side and the ko point along with the stones.
    EXPECT_EQ(click(*study, 2, 2), Outcome::Ko) << "the ko point came back with the position";
}

// Four moves lead from slot 1 to slot 5. Two steps back show slot 3 while lastIndex stays 5, so
// next would still work. The new move goes to slot 4 and pulls lastIndex down to 4, which puts the
// old slot 5 out of reach. Its stone bears 3, because the number to play with came back with slot
// 3.
TEST(StudyHistory, AMoveAfterPreviousCutsOffNext) {
    auto browser = std::make_unique<Position>();
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    for (int32_t col = 1; col <= 4; ++col)
        ASSERT_EQ(click(*study, 10, col), Outcome::Accepted);
    ASSERT_TRUE(study->previous());
    ASSERT_TRUE(study->previous());
    EXPECT_EQ(study->lastIndex, 5);

    ASSERT_EQ(click(*study, 15, 15), Outcome::Accepted);
    EXPECT_EQ(study->position.moveIndex, 4);
    EXPECT_EQ(study->lastIndex, 4);
    EXPECT_FALSE(study->next());
    EXPECT_EQ(study->position.moveNumbers[15][15], 3);
}

TEST(StudyHistory, ResetReturnsToTheOpeningPositionAndHistory) {
    std::vector<Shown> states;
    auto browser = browserAfterThreeActions(states);
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);

    // Step back into the browser's history and play there, which overwrites the opening slot.
    ASSERT_TRUE(study->previous());
    ASSERT_EQ(click(*study, 9, 9), Outcome::Accepted);
    // The first move leads from slot 3 to slot 4, and this second click saves slot 4 before it
    // plays. Only now is the opening position's slot really overwritten, which the last check
    // below depends on.
    ASSERT_EQ(click(*study, 9, 10), Outcome::Accepted);
    ASSERT_EQ(study->lastIndex, 5);

    study->restoreOriginal();
    EXPECT_TRUE(shown(study->position) == states.back());
    EXPECT_EQ(study->lastIndex, study->position.moveIndex);
    EXPECT_FALSE(study->next());
    // Stepping back and forward again reads the opening position from its slot. The comparison
    // right after restoreOriginal looks at the current board alone and would miss a slot that
    // still held the move at 9-9.
    ASSERT_TRUE(study->previous());
    EXPECT_TRUE(shown(study->position) == states[2]);
    ASSERT_TRUE(study->next());
    EXPECT_TRUE(shown(study->position) == states.back()) << "the opening slot is restored too";
}

TEST(StudyHistory, AtTheLastSlotMovesAreIgnoredButPreviousWorks) {
    auto browser = std::make_unique<Position>();
    for (int32_t i = 1; i < kHistorySlots; ++i)
        ASSERT_TRUE(passButton(*browser));
    browser->saveSnapshot();
    auto study = std::make_unique<StudyPosition>(*browser);
    const Shown opening = shown(study->position);
    // The point is empty, so the full history is the only reason to refuse. The browser has used
    // up the slots, and the study gets no new ones of its own.
    EXPECT_EQ(click(*study, 4, 4), Outcome::Full);
    EXPECT_TRUE(shown(study->position) == opening);
    EXPECT_EQ(study->lastIndex, kHistorySlots);
    EXPECT_TRUE(study->previous());
    EXPECT_EQ(study->position.moveIndex, kHistorySlots - 1);
}

// A moveIndex of 0 or -5 lies below the first slot and kHistorySlots + 1 above the last. The study
// has to bring it into range before it uses it as a slot number.
TEST(StudyHistory, OpeningTakesAMoveIndexOutsideTheHistoryAsItsNearestSlot) {
    auto browser = std::make_unique<Position>();
    for (int32_t index : {0, -5, kHistorySlots + 1}) {
        SCOPED_TRACE(index);
        browser->moveIndex = index;
        auto study = std::make_unique<StudyPosition>(*browser);
        EXPECT_GE(study->position.moveIndex, 1);
        EXPECT_LE(study->position.moveIndex, kHistorySlots);
        EXPECT_EQ(study->lastIndex, study->position.moveIndex);
        // The loop needs no body: previous returns false at slot 1. From the top it passes through
        // slots that were never saved in this test, and the border must be intact after those as
        // well.
        while (study->previous()) {
        }
        EXPECT_EQ(study->position.moveIndex, 1);
        EXPECT_TRUE(borderIntact(study->position));
    }
}

} // namespace
} // namespace malvoren::test
