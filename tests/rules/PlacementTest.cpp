// SPDX-License-Identifier: GPL-3.0-or-later
#include "Diagram.h"

#include <gtest/gtest.h>

namespace malvoren::test {
namespace {

// A key is two decimal numbers from 1 to 19 with one dash between them. Signs, spaces and a third
// part are refused, and so is a number too large for int32_t. A leading zero is accepted, so
// "03-7" and "3-7" name the same point though the texts differ.
TEST(PointKey, MakesAndReadsRowDashColumn) {
    EXPECT_EQ(pointKey(3, 16), "3-16");
    EXPECT_EQ(pointKey(19, 1), "19-1");

    struct KeyCase {
        const char* key;
        bool valid;
        int32_t row;
        int32_t col;
    };
    const KeyCase cases[] = {
        {"3-16", true, 3, 16},   {"1-1", true, 1, 1},
        {"19-19", true, 19, 19}, {"03-7", true, 3, 7},
        {"", false, 0, 0},       {"3", false, 0, 0},
        {"3-", false, 0, 0},     {"-3", false, 0, 0},
        {"0-5", false, 0, 0},    {"20-1", false, 0, 0},
        {"1-20", false, 0, 0},   {"3-16-1", false, 0, 0},
        {"+3-4", false, 0, 0},   {" 3-4", false, 0, 0},
        {"a-b", false, 0, 0},    {"99999999999-1", false, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // No valid key can yield -7, so finding it afterwards proves that a refused key wrote to
        // neither output. That matters for "3-" and "1-20", whose first half alone would be a good
        // row.
        int32_t row = -7;
        int32_t col = -7;
        EXPECT_EQ(readPointKey(c.key, row, col), c.valid);
        EXPECT_EQ(row, c.valid ? c.row : -7);
        EXPECT_EQ(col, c.valid ? c.col : -7);
    }
}

TEST(RemoveStones, EmptiesEachNamedPointAndSkipsKeysOffTheBoard) {
    auto position = positionFromDiagram("XO\n"
                                        "OX\n");
    position->moveNumbers[1][1] = 5;
    // A repeated key is harmless, which placeStone's capture lists rely on, since they can name a
    // stone twice. "0-1" and "2-0" would fall on the border around the board, so they must be
    // skipped and not emptied. Only the two black stones go.
    position->removeStones({"1-1", "1-1", "0-1", "20-20", "2-0", "junk", "2-2"});
    EXPECT_EQ(boardText(*position), boardText(".O\n"
                                              "O.\n"));
    EXPECT_EQ(position->moveNumbers[1][1], 5) << "move numbers stay";
    EXPECT_TRUE(borderIntact(*position));
}

// Rows and columns count from 1. The refused moves further down also use values outside 1 to 19.
struct Point {
    int32_t row;
    int32_t col;
};

// A placement by the side to move on a prepared board that is accepted.
struct AcceptedCase {
    const char* name;
    const char* before; // diagram placed with its first mark at `origin`
    Point origin;
    uint8_t side;
    // The ko point set before the move, as a key; empty for none.
    const char* koPoint;
    Point move;
    // The exact sequence expected, repeats included, not just the set of captured points.
    KeyList captures;
    const char* after; // diagram at the same origin
    const char* koAfter;
};

// The neighbours are tried up, down, left, right, and a captured group is listed with its far
// stones first and the touched stone last. The bent group is touched from above at 1-2 and from
// the left at 2-1, so its three stones give six keys: 2-1, 1-1, 1-2, then 1-2, 1-1, 2-1. The
// second listing is possible only because no stone is taken off until the neighbours have been
// walked.
TEST(PlaceStone, AcceptsAndCapturesInWalkOrder) {
    // clang-format off
    const AcceptedCase cases[] = {
        {"corner: two neighbours, the edge is no liberty",
         "OX\n"
         "..\n", {1, 1}, kBlack, "", {2, 1}, {"1-1"},
         ".X\n"
         "X.\n", "1-1"},
        {"far corner",
         ".X\n"
         ".O\n", {18, 18}, kBlack, "", {19, 18}, {"19-19"},
         ".X\n"
         "X.\n", "19-19"},
        {"edge: three neighbours",
         "XOX\n"
         "...\n", {1, 4}, kBlack, "", {2, 5}, {"1-5"},
         "X.X\n"
         ".X.\n", "1-5"},
        {"no empty neighbour: captures the stone whose last liberty it fills",
         ".XO.\n"
         "XO.O\n"
         ".XO.\n", {1, 1}, kBlack, "", {2, 3}, {"2-2"},
         ".XO.\n"
         "X.XO\n"
         ".XO.\n", "2-2"},
        {"white captures as well",
         ".OX.\n"
         "OX.X\n"
         ".OX.\n", {5, 5}, kWhite, "", {6, 7}, {"6-6"},
         ".OX.\n"
         "O.OX\n"
         ".OX.\n", "6-6"},
        {"on the ko point, two stones of one group: no ko",
         "XOO.\n"
         ".XX.\n", {1, 1}, kBlack, "1-4", {1, 4}, {"1-2", "1-3"},
         "X..X\n"
         ".XX.\n", ""},
        {"two separate single stones, on the ko point: no ko",
         ".X.X.\n"
         "XO.OX\n"
         ".X.X.\n", {1, 1}, kBlack, "2-3", {2, 3}, {"2-2", "2-4"},
         ".X.X.\n"
         "X.X.X\n"
         ".X.X.\n", ""},
        {"four single stones, listed up, down, left, right",
         "..X..\n"
         ".XOX.\n"
         "XO.OX\n"
         ".XOX.\n"
         "..X..\n", {1, 1}, kBlack, "", {3, 3}, {"2-3", "4-3", "3-2", "3-4"},
         "..X..\n"
         ".X.X.\n"
         "X.X.X\n"
         ".X.X.\n"
         "..X..\n", ""},
        {"a straight group is listed from its far end",
         "OOO.\n"
         "XXX.\n", {1, 1}, kBlack, "", {1, 4}, {"1-1", "1-2", "1-3"},
         "...X\n"
         "XXX.\n", ""},
        {"a group bent around the stone is listed once from each side it touches",
         "OOX\n"
         "O..\n"
         "X..\n", {1, 1}, kBlack, "", {2, 2}, {"2-1", "1-1", "1-2", "1-2", "1-1", "2-1"},
         "..X\n"
         ".X.\n"
         "X..\n", ""},
        {"a group whose walk finds its liberty late stays whole",
         "OOO.\n"
         ".XOX\n"
         "..X.\n", {1, 1}, kBlack, "", {1, 4}, {},
         "OOOX\n"
         ".XOX\n"
         "..X.\n", ""},
        {"a placement that captures nothing clears the ko point",
         "....\n", {1, 1}, kWhite, "3-3", {1, 2}, {},
         ".O..\n", ""},
    };
    // clang-format on
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin moves the diagram over the board: with {18, 18} its last column and second
        // row become column and row 19, which puts the far corner under test.
        auto position = positionFromDiagram(c.before, c.origin.row, c.origin.col);
        position->sideToMove = c.side;
        // Two cases play on the ko point itself and are accepted, because the move takes two
        // stones. The ko point bars a move there only when it would retake a single stone.
        position->koPoint = c.koPoint;

        // placeStone alone is called, without finishMove, so these cases cover stones, captures
        // and the ko point, not numbers or the side to move.
        const Placement placement = position->placeStone(c.move.row, c.move.col);
        EXPECT_EQ(placement.outcome, Outcome::Accepted);
        EXPECT_EQ(placement.captures, c.captures);
        EXPECT_EQ(boardText(*position), boardText(c.after, c.origin.row, c.origin.col));
        // A capture list of exactly one key becomes the new ko point, even where the taking stone
        // has other liberties, as at 2-1 in the first corner case. A longer list or an empty one
        // clears it, whatever it was before.
        EXPECT_EQ(position->koPoint, c.koAfter);
        EXPECT_TRUE(borderIntact(*position));
    }
}

// A placement that is refused or ignored, on a board drawn from the upper left corner.
struct UnchangedCase {
    // Printed with a failure, to tell which row of the table broke.
    const char* name;
    const char* before;
    uint8_t side;
    const char* koPoint;
    Point move;
    // The reason expected. Where several could apply, the table fixes which one is reported: the
    // ko case would capture a stone and is still refused.
    Outcome outcome;
};

// In "filling the last liberty of the own group", black at 1-2 joins the stone at 1-1, and the
// pair is shut in by 1-3, 2-1 and 2-2, while the white stones keep liberties of their own. Rows
// and columns 0 and 20 are the border just outside the board. Row -100000 lies far beyond any
// array, so the range has to be checked before the point is looked up.
TEST(PlaceStone, RefusedOrIgnoredLeavesEverythingAsItWas) {
    // clang-format off
    const UnchangedCase cases[] = {
        {"ko: retaking the single stone at once",
         ".XO.\n"
         "X.XO\n"
         ".XO.\n", kWhite, "2-2", {2, 2}, Outcome::Ko},
        {"suicide: a point among opponent stones",
         ".X.\n"
         "X.X\n"
         ".X.\n", kWhite, "", {2, 2}, Outcome::Suicide},
        {"suicide in the corner",
         ".X\n"
         "X.\n", kWhite, "", {1, 1}, Outcome::Suicide},
        {"suicide: filling the last liberty of the own group",
         "X.O\n"
         "OO.\n", kBlack, "", {1, 2}, Outcome::Suicide},
        {"occupied", "X\n", kWhite, "", {1, 1}, Outcome::Occupied},
        {"above the board", "X\n", kWhite, "", {0, 1}, Outcome::OffBoard},
        {"below the board", "X\n", kWhite, "", {20, 1}, Outcome::OffBoard},
        {"left of the board", "X\n", kWhite, "", {1, 0}, Outcome::OffBoard},
        {"right of the board", "X\n", kWhite, "", {1, 20}, Outcome::OffBoard},
        {"far off the board", "X\n", kWhite, "", {-100000, 7}, Outcome::OffBoard},
    };
    // clang-format on
    for (const UnchangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto position = positionFromDiagram(c.before);
        position->sideToMove = c.side;
        position->koPoint = c.koPoint;
        // The snapshot is taken before the copy, as a click would do it, so that the comparison at
        // the end starts from a board with its current slot saved.
        position->saveSnapshot();
        const auto before = std::make_unique<Position>(*position);

        const Placement placement = position->placeStone(c.move.row, c.move.col);
        EXPECT_EQ(placement.outcome, c.outcome);
        EXPECT_TRUE(placement.captures.empty());
        // finishMove is called even though the placement failed: it must see the outcome and leave
        // the counters, the side and the numbers alone, so that a caller need not check first.
        position->finishMove(placement);
        EXPECT_TRUE(*position == *before);
    }
}

TEST(PlaceStone, NothingIsPlacedOnceTheHistoryIsFull) {
    auto position = positionFromDiagram("....\n");
    // The index is set directly to the last slot instead of playing that far. Point 1-1 is empty
    // and black could play there, so nothing but the full history can refuse the move.
    position->moveIndex = kHistorySlots;
    const auto before = std::make_unique<Position>(*position);
    const Placement placement = position->play(1, 1);
    EXPECT_EQ(placement.outcome, Outcome::Full);
    EXPECT_TRUE(*position == *before);
}

// The two refusals by the rules of the game have a text to show. A click on a stone, off the board
// or with a full history gets an empty one and passes silently.
TEST(PlaceStone, RefusalsHaveTheirTexts) {
    EXPECT_EQ(refusalText(Outcome::Ko), "打劫");
    EXPECT_EQ(refusalText(Outcome::Suicide), "不入气");
    for (Outcome quiet : {Outcome::Accepted, Outcome::Occupied, Outcome::OffBoard, Outcome::Full})
        EXPECT_EQ(refusalText(quiet), "");
}

// The two parts of a placement, with the browser's setup stones written in between: the
// played stone gets its number after them, and only finishMove advances the counters.
TEST(PlaceStone, FinishingNumbersTheStoneAfterTheSetupStones) {
    auto position = positionFromDiagram("....\n");
    // Index and counter differ, as they do after one pass, so the test can tell which of them
    // numbers the stone: it must be the counter, 4, and not the index, 5.
    position->moveIndex = 5;
    position->moveCounter = 4;

    const Placement placement = position->placeStone(3, 3);
    ASSERT_EQ(placement.outcome, Outcome::Accepted);
    // Until finishMove runs, the played stone holds -1, the same value a setup stone has.
    EXPECT_EQ(position->moveNumbers[3][3], -1);
    EXPECT_EQ(position->moveIndex, 5);
    EXPECT_EQ(position->moveCounter, 4);
    EXPECT_EQ(position->sideToMove, kBlack);

    // The setup stone changes the colour of the played point to white. finishMove then writes only
    // the number, so the point ends as a white stone bearing 4.
    position->setSetupStone(3, 3, kWhite); // a setup stone of the new node on the played point
    position->setSetupStone(4, 4, kBlack);
    // Row 0 and column 20 belong to the border, and a stone written there would damage it for
    // later captures; borderIntact checks this at the end.
    position->setSetupStone(0, 4, kBlack); // off the board: dropped
    position->setSetupStone(4, 20, kWhite);
    position->finishMove(placement);

    EXPECT_EQ(position->stones[3][3], kWhite);
    EXPECT_EQ(position->moveNumbers[3][3], 4);
    EXPECT_EQ(position->moveNumbers[4][4], -1);
    EXPECT_EQ(position->moveIndex, 6);
    EXPECT_EQ(position->moveCounter, 5);
    // The side changes from the player who moved, black, and not from the colour now standing on
    // 3-3.
    EXPECT_EQ(position->sideToMove, kWhite);
    EXPECT_TRUE(borderIntact(*position));
}

// A ko fought out with placements in between: each accepted placement sets the ko point anew.
TEST(PlaceStone, KoIsRefusedUntilAnotherPlacementWasAccepted) {
    // The expectations after one move. There are no passes in this sequence, so counterAfter
    // serves for moveIndex as well as moveCounter.
    struct Step {
        int32_t row;
        int32_t col;
        Outcome outcome;
        KeyList captures;
        const char* koAfter;
        uint8_t sideAfter;
        int32_t counterAfter;
    };
    const Step steps[] = {
        {2, 3, Outcome::Accepted, {"2-2"}, "2-2", kWhite, 2}, // black takes
        {2, 2, Outcome::Ko, {}, "2-2", kWhite, 2},            // white may not take back yet
        {10, 10, Outcome::Accepted, {}, "", kBlack, 3},       // a threat elsewhere
        {10, 11, Outcome::Accepted, {}, "", kWhite, 4},       // answered
        {2, 2, Outcome::Accepted, {"2-3"}, "2-3", kBlack, 5}, // now white takes back
        {2, 3, Outcome::Ko, {}, "2-3", kBlack, 5},            // and black has to wait
        {11, 11, Outcome::Accepted, {}, "", kWhite, 6},
        {12, 12, Outcome::Accepted, {}, "", kBlack, 7},
        {2, 3, Outcome::Accepted, {"2-2"}, "2-2", kWhite, 8},
    };
    auto position = positionFromDiagram(".XO.\n"
                                        "XO.O\n"
                                        ".XO.\n");
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.row << "," << step.col);
        // Read before the move, because a refused move must leave the number as it was. At the
        // second ko refusal, 2-3 is empty but still has the 1 of black's first capture.
        const int32_t numberBefore = position->moveNumbers[step.row][step.col];
        // play does both parts at once, placeStone and finishMove, so the side and the counters
        // can be checked after each step.
        const Placement placement = position->play(step.row, step.col);
        EXPECT_EQ(placement.outcome, step.outcome);
        EXPECT_EQ(placement.captures, step.captures);
        EXPECT_EQ(position->koPoint, step.koAfter);
        EXPECT_EQ(position->sideToMove, step.sideAfter);
        EXPECT_EQ(position->moveCounter, step.counterAfter);
        EXPECT_EQ(position->moveIndex, step.counterAfter);
        // An accepted stone bears the counter's value from before the move: white's retake at 2-2
        // raises it from 4 to 5 and is numbered 4.
        EXPECT_EQ(position->moveNumbers[step.row][step.col],
                  step.outcome == Outcome::Accepted ? step.counterAfter - 1 : numberBefore);
    }
    // The captured white stone's point keeps its number; the retaking stone bears its own.
    EXPECT_EQ(position->stones[2][2], kEmpty);
    // White's stone 4 was taken by the last move, and removing a stone does not clear its number.
    // Whoever reads moveNumbers has to look at stones as well to know whether a stone is there.
    EXPECT_EQ(position->moveNumbers[2][2], 4);
    EXPECT_EQ(position->stones[2][3], kBlack);
    EXPECT_EQ(position->moveNumbers[2][3], 7);
}

} // namespace
} // namespace malvoren::test
