// SPDX-License-Identifier: GPL-3.0-or-later
#include "Diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace malvoren::test {
namespace {

using Point = std::pair<int32_t, int32_t>;

// The chain through (row, col) found by a plain flood fill, and whether it touches an empty
// point. Written independently of the rules' walks: explicit bounds, no ring, no recursion.
std::pair<std::set<Point>, bool> chainAt(const StoneGrid& stones, int32_t row, int32_t col) {
    // Callers pass a point that holds a stone. Started on an empty point, the fill would stay on
    // that one point, because an empty neighbour sets the flag and is not queued.
    const uint8_t code = stones[row][col];
    std::set<Point> chain{{row, col}};
    std::vector<Point> open{{row, col}};
    bool liberty = false;
    // The loop runs on after the first liberty is found, since callers need the whole chain as the
    // list of stones to take. `chain` doubles as the visited set: only a point newly inserted is
    // queued, so the fill ends.
    while (!open.empty()) {
        const auto [r, c] = open.back();
        open.pop_back();
        const Point around[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& [nr, nc] : around) {
            if (nr < 1 || nr > kBoardSize || nc < 1 || nc > kBoardSize) continue;
            if (stones[nr][nc] == kEmpty)
                liberty = true;
            else if (stones[nr][nc] == code && chain.insert({nr, nc}).second)
                open.push_back({nr, nc});
        }
    }
    return {chain, liberty};
}

// `captured` is filled for Accepted alone; every refusal carries an empty set.
struct Expected {
    Outcome outcome;
    std::set<Point> captured;
};

// One placement can break several rules at once, so the order of the tests decides which outcome
// is expected: Full, then Occupied, Ko, Suicide. With a full history even an occupied point
// answers Full.
Expected expectedPlacement(const Position& position, int32_t row, int32_t col) {
    if (position.moveIndex >= kHistorySlots) return {Outcome::Full, {}};
    if (position.stones[row][col] != kEmpty) return {Outcome::Occupied, {}};
    StoneGrid stones = position.stones;
    // The stone is set before the neighbours are examined, so that it already takes away the
    // liberty they had at this point.
    stones[row][col] = position.sideToMove;
    std::set<Point> captured;
    const Point around[] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
    for (const auto& [r, c] : around) {
        if (r < 1 || r > kBoardSize || c < 1 || c > kBoardSize) continue;
        if (stones[r][c] != otherSide(position.sideToMove)) continue;
        const auto [chain, liberty] = chainAt(stones, r, c);
        // A chain that touches the new stone on two sides is found twice, but the set keeps each
        // point once. So a size of 1 below really means one stone.
        if (!liberty) captured.insert(chain.begin(), chain.end());
    }
    // Both conditions are needed: playing on the ko point is allowed when it takes two or more
    // stones.
    if (captured.size() == 1 && pointKey(row, col) == position.koPoint) return {Outcome::Ko, {}};
    // The captured stones still stand in this copy, so a capturing stone could look as if it had
    // no liberty. Testing for no capture first rules that out, as any capture opens a point next
    // to the stone.
    if (captured.empty() && !chainAt(stones, row, col).second) return {Outcome::Suicide, {}};
    return {Outcome::Accepted, captured};
}

bool everyChainHasALiberty(const Position& position) {
    for (int32_t row = 1; row <= kBoardSize; ++row) {
        for (int32_t col = 1; col <= kBoardSize; ++col) {
            if (position.stones[row][col] != kEmpty && !chainAt(position.stones, row, col).second)
                return false;
        }
    }
    return true;
}

// Random games of clicks and passes in the upper left square of a few sizes (the smaller the
// square, the more captures, kos and suicides), each played until the history is full. Every
// placement is checked against a flood-fill model; at the end of a game stepping back must
// show every earlier position again.
TEST(RandomPlay, KeepsTheBoardSoundAndTheCountersInStep) {
    // With a fixed seed the engine gives the same draws on every run, so a failing game can be
    // repeated. An added or dropped draw changes all the games after it.
    std::mt19937 random(20240611);
    int64_t captures = 0;
    int64_t kos = 0;
    int64_t suicides = 0;
    for (const int32_t size : {4, 5, 7, 9, 19}) {
        for (int game = 0; game < 4; ++game) {
            SCOPED_TRACE(testing::Message() << "square " << size << ", game " << game);
            auto position = std::make_unique<Position>();
            // Holds the start position and then one entry for each accepted stone or pass, so its
            // size stays equal to `moveIndex`.
            std::vector<Shown> states{shown(*position)};
            int32_t accepted = 0;
            int32_t passes = 0;
            // Refused placements do not advance the history, so the attempt limit keeps a game
            // from running forever. A game that hits it fails the check after the loop.
            for (int attempt = 0; attempt < 20000 && position->moveIndex < kHistorySlots;
                 ++attempt) {
                position->saveSnapshot();
                const Shown before = shown(*position);
                if (random() % 40 == 0) {
                    ASSERT_TRUE(position->pass());
                    ++passes;
                } else {
                    // Row and column are drawn in separate statements, which fixes the order of
                    // the draws. For size 4 the results run from 1 to 4.
                    const int32_t row = 1 + static_cast<int32_t>(random() % size);
                    const int32_t col = 1 + static_cast<int32_t>(random() % size);
                    // The model must be asked before `play`, which changes the position it reads.
                    const Expected expected = expectedPlacement(*position, row, col);
                    const Placement placement = position->play(row, col);
                    ASSERT_EQ(placement.outcome, expected.outcome) << row << "," << col;
                    if (placement.outcome != Outcome::Accepted) {
                        ASSERT_TRUE(shown(*position) == before) << row << "," << col;
                        kos += placement.outcome == Outcome::Ko;
                        suicides += placement.outcome == Outcome::Suicide;
                        // A refused attempt is not added to `states`, so stepping back later meets
                        // accepted positions only.
                        continue;
                    }
                    ++accepted;
                    captures += static_cast<int64_t>(expected.captured.size());
                    std::set<Point> listed;
                    for (const std::string& key : placement.captures) {
                        int32_t r = 0;
                        int32_t c = 0;
                        ASSERT_TRUE(readPointKey(key, r, c)) << key;
                        listed.insert({r, c});
                    }
                    ASSERT_EQ(listed, expected.captured);
                    // The expected board is built from the one before the move, so a change at any
                    // other point of the grid fails too.
                    StoneGrid expectedStones = before.stones;
                    expectedStones[row][col] = before.sideToMove;
                    for (const auto& [r, c] : expected.captured)
                        expectedStones[r][c] = kEmpty;
                    ASSERT_EQ(position->stones, expectedStones);
                    // Any capture of a single stone sets the ko point, even where the answer there
                    // would take several stones; the Ko test of the next placement sorts those
                    // out.
                    ASSERT_EQ(position->koPoint, expected.captured.size() == 1
                                                     ? pointKey(expected.captured.begin()->first,
                                                                expected.captured.begin()->second)
                                                     : "");
                    // The stone gets the counter's value from before the move, so the first stone
                    // is number 1.
                    ASSERT_EQ(position->moveNumbers[row][col], before.moveCounter);
                }
                ASSERT_TRUE(everyChainHasALiberty(*position));
                ASSERT_TRUE(borderIntact(*position));
                // Passes advance the index but not the stone counter. After 3 stones and 1 pass
                // the index is 5, the counter 4, and Black is to move.
                ASSERT_EQ(position->moveIndex, 1 + accepted + passes);
                ASSERT_EQ(position->moveCounter, 1 + accepted);
                ASSERT_EQ(position->sideToMove, (accepted + passes) % 2 == 0 ? kBlack : kWhite);
                states.push_back(shown(*position));
            }
            ASSERT_EQ(position->moveIndex, kHistorySlots);
            position->saveSnapshot();
            EXPECT_EQ(position->play(1, 1).outcome, Outcome::Full);
            EXPECT_FALSE(position->pass());
            EXPECT_TRUE(shown(*position) == states.back());

            // The last state is on show already, so comparison starts one before it: with 3
            // states, `back` takes 1 and then 0. The test comes before the decrement, so the body
            // never sees a wrapped index.
            for (size_t back = states.size() - 1; back-- > 0;) {
                ASSERT_TRUE(position->stepBack());
                ASSERT_TRUE(shown(*position) == states[back]) << "slot " << back + 1;
            }
            // The start position is on show again, and there is nothing before it.
            EXPECT_FALSE(position->stepBack());
        }
    }
    // The games must have gone where the rules have something to decide.
    EXPECT_GT(captures, 200);
    EXPECT_GT(kos, 0);
    EXPECT_GT(suicides, 0);
}

} // namespace
} // namespace malvoren::test
