// SPDX-License-Identifier: GPL-3.0-or-later
// Placements per second over long random games.
//
// The games are made up before the clock starts: random play on the whole board, where each
// side tries the empty points in random order, leaves its own one-point eyes alone and passes
// when none of them is accepted, until the history is full. Every attempt is recorded,
// refusals for ko and suicide included. The measured loop replays the recorded attempts, so it
// does nothing but place stones (and reset the board between games).

#include "BrowsingModel.h"
#include "Position.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using malvoren::kBoardSize;
using malvoren::Outcome;
using malvoren::Position;

struct Attempt {
    int32_t row; // 0 for a pass
    int32_t col;
};

bool ownEye(const Position& position, int32_t row, int32_t col) {
    const uint8_t side = position.sideToMove;
    return (position.stones[row - 1][col] == side ||
            position.stones[row - 1][col] == malvoren::kBorder) &&
           (position.stones[row + 1][col] == side ||
            position.stones[row + 1][col] == malvoren::kBorder) &&
           (position.stones[row][col - 1] == side ||
            position.stones[row][col - 1] == malvoren::kBorder) &&
           (position.stones[row][col + 1] == side ||
            position.stones[row][col + 1] == malvoren::kBorder);
}

// One game after another, each up to the full history; the games are separated by a pass
// with row -1.
std::vector<Attempt> randomGames(int games, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Attempt> attempts;
    std::vector<Attempt> candidates;
    const auto position = std::make_unique<Position>();
    for (int game = 0; game < games; ++game) {
        position->resetBoard();
        while (!position->historyFull()) {
            candidates.clear();
            for (int32_t row = 1; row <= kBoardSize; ++row) {
                for (int32_t col = 1; col <= kBoardSize; ++col) {
                    if (position->stones[row][col] == malvoren::kEmpty &&
                        !ownEye(*position, row, col))
                        candidates.push_back({row, col});
                }
            }
            std::shuffle(candidates.begin(), candidates.end(), random);
            bool placed = false;
            for (const Attempt& candidate : candidates) {
                attempts.push_back(candidate);
                if (position->play(candidate.row, candidate.col).outcome == Outcome::Accepted) {
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                attempts.push_back({0, 0});
                position->pass();
            }
        }
        attempts.push_back({-1, 0});
    }
    return attempts;
}

// Argument: whether each placement is preceded by the snapshot that every click takes.
void BM_RandomGames(benchmark::State& state) {
    const bool withSnapshot = state.range(0) != 0;
    const std::vector<Attempt> attempts = randomGames(20, 20240611);
    const auto position = std::make_unique<Position>();
    size_t next = 0;
    int64_t placements = 0;
    int64_t accepted = 0;
    int64_t captured = 0;
    for (auto _ : state) {
        const Attempt& attempt = attempts[next];
        next = next + 1 == attempts.size() ? 0 : next + 1;
        if (attempt.row <= 0) {
            if (attempt.row == 0)
                position->pass();
            else
                position->resetBoard();
            continue;
        }
        if (withSnapshot) position->saveSnapshot();
        const malvoren::Placement placement = position->play(attempt.row, attempt.col);
        benchmark::DoNotOptimize(placement.captures.data());
        ++placements;
        if (placement.outcome == Outcome::Accepted) {
            ++accepted;
            captured += static_cast<int64_t>(placement.captures.size());
        }
    }
    state.SetItemsProcessed(placements);
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(placements);
    state.counters["captures"] = static_cast<double>(captured) / static_cast<double>(accepted);
}
BENCHMARK(BM_RandomGames)->ArgName("snapshot")->Arg(0)->Arg(1);

// A browser click on the shipped library outside drawing: the browsing model plays a branch
// (snapshot, placement, the new node's branches) and steps back, down a seeded random line.
void BM_BrowserClick(benchmark::State& state) {
    malvoren::TSgfParser tree;
    tree.Parse(MALVOREN_SHIPPED_LIBRARY);
    malvoren::BrowsingModel model(tree);
    std::mt19937 random(20261216);
    int64_t steps = 0;
    for (auto _ : state) {
        const size_t branches = model.branches().size();
        if (branches == 0 || !model.playBranch(int(random() % branches)).accepted())
            model.reset();
        ++steps;
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_BrowserClick);

} // namespace

BENCHMARK_MAIN();
