// SPDX-License-Identifier: GPL-3.0-or-later
// Files shaped so that any part of loading that grows faster than the file (copies multiplied
// by other copies, searches that start over) would take minutes or exhaust memory. Each test
// first loads an ordinary generated library of the same size, on the same machine in the same
// run, and then fails when the hostile shape takes more than a generous multiple of that: a
// guard against a blow-up only, with margins wide enough never to flake. How fast loading is
// otherwise is for the benchmarks (bench/HostileLoadBench.cpp) to measure.

#include "LibraryGenerator.h"
#include "SgfParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iomanip>
#include <memory>
#include <string>
#include <thread>

namespace malvoren {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// A hostile shape may take this many times as long as the ordinary library, plus the floor, which
// keeps a fast ordinary load's noise from making the budget tight. Linear loading stays within
// 8 times (bench/README.md); one that is not takes hundreds of times as long.
constexpr double kTimesOrdinary = 20;
constexpr Milliseconds kFloor{50};
// How long past the budget the test still waits for the figure of a load that overran it.
constexpr double kWaitTimesBudget = 3;

// An ordinary joseki library of about `size` bytes.
std::string ordinaryLibrary(size_t size) {
    const int64_t trialNodes = 10'000;
    const double bytesPerNode =
        double(bench::generateLibrary(trialNodes).size()) / double(trialNodes);
    return bench::generateLibrary(std::max<int64_t>(1, int64_t(double(size) / bytesPerNode)));
}

// The slowest of three loads of `text`: a hiccup of the machine makes the budget larger, never
// smaller.
Milliseconds ordinaryLoadTime(const std::string& text) {
    Milliseconds slowest{0};
    for (int run = 0; run < 3; ++run) {
        TSgfParser tree;
        const auto start = Clock::now();
        tree.ParseText(text);
        slowest = std::max(slowest, Milliseconds(Clock::now() - start));
    }
    return slowest;
}

// Loads `text`, a hostile shape, and fails the test when that takes longer than kTimesOrdinary
// times an ordinary library of the same size plus kFloor. The load runs on a thread of its own,
// so that a blow-up is reported soon after the budget runs out rather than by the test's
// time-out; such a load is left to run on, detached, and no tree comes back. A load that ends,
// in time or not, gives its tree for the test's checks of what was read.
std::shared_ptr<TSgfParser> loadWithinBudget(std::string text) {
    const Milliseconds ordinary = ordinaryLoadTime(ordinaryLibrary(text.size()));
    const Milliseconds budget = kTimesOrdinary * ordinary + kFloor;

    struct Load {
        std::string text;
        std::shared_ptr<TSgfParser> tree = std::make_shared<TSgfParser>();
        std::promise<void> done;
    };
    auto load = std::make_shared<Load>();
    load->text = std::move(text);
    std::future<void> done = load->done.get_future();
    const auto start = Clock::now();
    std::thread([load] {
        load->tree->ParseText(load->text);
        load->done.set_value();
    }).detach();
    const bool ended = done.wait_for(kWaitTimesBudget * budget) == std::future_status::ready;
    const Milliseconds took = Clock::now() - start;

    if (took > budget) {
        ADD_FAILURE() << std::fixed << std::setprecision(1) << "loading the hostile shape ("
                      << load->text.size() << " bytes) took " << (ended ? "" : "more than ")
                      << took.count() << " ms, " << took / ordinary << " times the ordinary file's "
                      << ordinary.count() << " ms (the budget: " << kTimesOrdinary
                      << " times that, plus " << kFloor.count() << " ms)";
    }
    return ended ? load->tree : nullptr;
}

std::string repeated(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

size_t itemCount(const std::string& list) {
    return list.empty() ? 0 : size_t(std::count(list.begin(), list.end(), '|')) + 1;
}

// A point of the board for the i-th item, so that lists do not repeat one value.
std::string letters(size_t i) {
    return {char('a' + i % 19), char('a' + i / 19 % 19)};
}

TEST(LinearLoad, ManySetupStonesOverManyVariations) {
    // 100,000 setup nodes in a row, then 100,000 variations under them: every variation shows
    // all 100,000 stones. Copying them into each would take ten thousand million items.
    constexpr size_t kStones = 100'000;
    constexpr size_t kVariations = 100'000;
    const auto tree = loadWithinBudget("(;GM[1];B[pd];AB" + repeated("[aa]", kStones) +
                                       repeated("(;W[qf])", kVariations) + ")");
    ASSERT_TRUE(tree) << "the load did not end in time to be checked";
    ASSERT_EQ(tree->Count, int32_t(1 + kStones + kVariations));
    const ChessNode* black = tree->Root->Next;
    EXPECT_EQ(black->ChildCount, int32_t(kVariations));
    const ChessNode* last = tree->Current;
    EXPECT_EQ(last->X, 16);
    EXPECT_EQ(last->ChildIndex, int32_t(kVariations));
    EXPECT_EQ(tree->FindMoveParent(last), black);
    EXPECT_EQ(itemCount(last->BlackStones()), kStones);
    EXPECT_EQ(last->WhiteStones(), "");
    EXPECT_EQ(setupStones(*last).size(), kStones);
}

TEST(LinearLoad, ALongChainOfSetupNodesWithAMoveUnderEach) {
    // Each move shows every setup stone above it: the k-th shows k of them.
    constexpr size_t kLinks = 50'000;
    std::string text = "(;GM[1];B[pd]";
    for (size_t i = 0; i < kLinks; ++i)
        text += ";AW[" + letters(i) + "](;B[qf])";
    const auto tree = loadWithinBudget(text + ")");
    ASSERT_TRUE(tree) << "the load did not end in time to be checked";
    ASSERT_EQ(tree->Count, int32_t(1 + 2 * kLinks));
    const ChessNode* last = tree->Current;
    EXPECT_EQ(itemCount(last->WhiteStones()), kLinks);
    const size_t nearest = kLinks - 1;
    EXPECT_TRUE(last->WhiteStones().starts_with(std::to_string(nearest % 19) + "," +
                                                std::to_string(nearest / 19 % 19) + "|"))
        << "nearest first";
    EXPECT_EQ(itemCount(last->Prev->Prev->WhiteStones()), kLinks - 1);
}

TEST(LinearLoad, MillionsOfShortMarkValues) {
    // Each MA value stands for a whole 1,000-byte value buffer; keeping the filler would need
    // gigabytes for a file of a few megabytes.
    const auto tree =
        loadWithinBudget("(;GM[1];B[pd]MA" + repeated("[a]", 3'000'000) + "SQ[b];W[qf])");
    ASSERT_TRUE(tree) << "the load did not end in time to be checked";
    ASSERT_EQ(tree->Count, 2);
    EXPECT_EQ(tree->Root->Next->Squares(), "b" + std::string(999, ' '));
}

TEST(LinearLoad, ALineOfOpenValuesThatNeverClose) {
    // Two million "[" on one line and no "]": the search for the end of each value must not
    // start over from every one of them.
    const auto tree =
        loadWithinBudget("(;GM[1];B[pd]C" + repeated("[a", 2'000'000) + "\n;W[qf]C[x])");
    ASSERT_TRUE(tree) << "the load did not end in time to be checked";
    ASSERT_EQ(tree->Count, 1) << "the value stays open to the end of the file";
}

} // namespace
} // namespace malvoren
