// SPDX-License-Identifier: GPL-3.0-or-later
// Loading hostile files, next to an ordinary generated library of the same size: time and peak
// memory per MB of file, at 1, 4 and 16 MB. Loading is to stay linear in the file whatever its
// shape, so every figure per MB should stay flat from 1 to 16 MB and close to the ordinary
// library's.
//
// Shapes:
//   ordinary       a generated joseki library (see LibraryGenerator.h)
//   setup_fan      one move, setup stones AB[aa][aa]… in half the file, then as many variations
//                  (;W[qf]) under them: every variation shows every setup stone
//   mark_list      one move with MA[a][a]… to the end: each value stood for a 1,000-byte buffer
//   nested         "(" for half the file, one move, ")" for the other half
//   one_value      one move with a single comment value as long as the file
//   semicolons     ";" all through: nodes without properties
//   move_line      one line of moves, B and W in turn, as deep as the file allows
//   wide_node      one move with (;W[qf]) variations to the end: a node with that many children
//   open_brackets  one line of "[a" without a "]": values opened and never closed
//
// Counters of each Load benchmark:
//   MB             the file's size in MiB
//   ms_per_MB      load time (TSgfParser::Parse, file read included) per MiB of file
//   peak_per_MB    peak resident memory of a process that loads the file, less the floor of one
//                  that loads nothing, per MiB of file
//   time_x, mem_x  both figures over those of the ordinary library of the same size

#include "LibraryGenerator.h"
#include "LoadProcess.h"
#include "SgfParser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
constexpr double kMiB = 1024.0 * 1024.0;

std::string repeatTo(std::string text, std::string_view piece, size_t size) {
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

// Each shape makes a text of about `size` bytes.
using Shape = std::function<std::string(size_t size)>;

const std::vector<std::pair<std::string, Shape>>& hostileShapes() {
    static const std::vector<std::pair<std::string, Shape>> shapes = {
        {"setup_fan",
         [](size_t size) {
             const size_t half = size / 2;
             std::string text = repeatTo("(;GM[1];B[pd];AB", "[aa]", half);
             return repeatTo(std::move(text), "(;W[qf])", size - 1) + ")";
         }},
        {"mark_list",
         [](size_t size) { return repeatTo("(;GM[1];B[pd]MA", "[a]", size - 1) + ")"; }},
        {"nested",
         [](size_t size) {
             const size_t half = size / 2 - 4;
             return std::string(half, '(') + ";B[pd]" + std::string(half, ')');
         }},
        {"one_value",
         [](size_t size) { return "(;GM[1];B[pd]C[" + std::string(size - 17, 'x') + "])"; }},
        {"semicolons", [](size_t size) { return "(;GM[1]" + std::string(size - 8, ';') + ")"; }},
        {"move_line",
         [](size_t size) {
             std::string text = "(;GM[1]";
             for (size_t i = 0; text.size() + 7 <= size; ++i) {
                 const char column = char('a' + i % 19);
                 const char row = char('a' + i / 19 % 19);
                 text += i % 2 ? ";W[" : ";B[";
                 text += column;
                 text += row;
                 text += ']';
             }
             return text + ")";
         }},
        {"wide_node",
         [](size_t size) { return repeatTo("(;GM[1];B[pd]", "(;W[qf])", size - 1) + ")"; }},
        {"open_brackets",
         [](size_t size) { return repeatTo("(;GM[1];B[pd]C", "[a", size - 1) + ")"; }},
    };
    return shapes;
}

struct File {
    std::string shape;
    size_t megabytes = 0;
    std::string fileName;
    size_t bytes = 0;
    double peakMiB = -1;
};

// The ordinary library's figures per size, filled in as its benchmarks run (they run first).
struct Figures {
    double msPerMB = 0;
    double peakPerMB = 0;
};
std::map<size_t, Figures> ordinaryFigures;
double floorMiB = 0;

void writeFile(const std::string& fileName, const std::string& text) {
    std::ofstream out(fileName, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out) throw std::runtime_error("Cannot write " + fileName);
}

// An ordinary library of about `size` bytes: the generator is asked for the number of nodes its
// libraries hold per byte at that size, measured on a first try.
std::string ordinaryLibrary(size_t size) {
    const int64_t trialNodes = 10'000;
    const double bytesPerNode =
        double(malvoren::bench::generateLibrary(trialNodes).size()) / double(trialNodes);
    return malvoren::bench::generateLibrary(int64_t(double(size) / bytesPerNode));
}

void loadBenchmark(benchmark::State& state, const File& file) {
    double seconds = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<malvoren::TSgfParser>();
        const auto start = Clock::now();
        tree->Parse(file.fileName);
        const double elapsed = Seconds(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        benchmark::DoNotOptimize(tree->Count);
        tree.reset();
        malloc_trim(0);
    }
    const double mb = double(file.bytes) / kMiB;
    const double msPerMB = seconds * 1000.0 / double(state.iterations()) / mb;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
    state.counters["MB"] = mb;
    state.counters["ms_per_MB"] = msPerMB;
    if (file.peakMiB < 0) return;
    const double peakPerMB = (file.peakMiB - floorMiB) / mb;
    state.counters["peak_per_MB"] = peakPerMB;
    if (file.shape == "ordinary") {
        ordinaryFigures[file.megabytes] = {msPerMB, peakPerMB};
    } else if (auto found = ordinaryFigures.find(file.megabytes); found != ordinaryFigures.end()) {
        state.counters["time_x"] = msPerMB / found->second.msPerMB;
        state.counters["mem_x"] = peakPerMB / found->second.peakPerMB;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (auto status = malvoren::bench::loadOnceMode(argc, argv, false)) return *status;
    malvoren::bench::startEveryLoadFresh();

    const malvoren::bench::WorkDirectory workDirectory;
    const std::string& directory = workDirectory.path();
    if (directory.empty()) {
        std::fprintf(stderr, "Cannot make a directory for the generated files.\n");
        return 1;
    }

    std::vector<File> files;
    try {
        for (const size_t megabytes : {1, 4, 16}) {
            const size_t size = megabytes << 20;
            auto add = [&](const std::string& shape, const std::string& text) {
                File file{shape, megabytes,
                          directory + "/" + shape + "-" + std::to_string(megabytes) + "M.sgf",
                          text.size()};
                writeFile(file.fileName, text);
                files.push_back(std::move(file));
            };
            add("ordinary", ordinaryLibrary(size));
            for (const auto& [name, make] : hostileShapes())
                add(name, make(size));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // Before any benchmark runs, while this process is small (see LoadProcess.h).
    floorMiB = malvoren::bench::measurePeakMiB("");
    for (File& file : files)
        file.peakMiB = malvoren::bench::measurePeakMiB(file.fileName);
    char floorText[32];
    std::snprintf(floorText, sizeof floorText, "%.1f", floorMiB);
    benchmark::AddCustomContext("process_floor_MiB", floorText);

    for (const File& file : files) {
        const std::string name = "Load/" + file.shape + "/" + std::to_string(file.megabytes) + "MB";
        benchmark::RegisterBenchmark(name.c_str(), loadBenchmark, file)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }

    return malvoren::bench::runBenchmarks(argc, argv);
}
