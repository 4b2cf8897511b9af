// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the library reader on generated joseki libraries of 10k, 100k and 1M nodes.
//
// For each size, Scan is the baseline: read the file and make one pass over its bytes, counting
// brackets and line ends. Parse loads the same file into the node tree. Counters:
//   per_node  time per node of the loaded tree (the reader's Count)
//   vs_scan   (Parse only) mean Parse time over the median of five scans taken just before
//   peak_MiB  (Parse only) peak resident memory (ru_maxrss) of a fresh process of this program
//             that loads the file once and exits; see measurePeakMiB below
//
// The files are generated once into a temporary directory, which is removed at exit. Set
// MALVOREN_BENCH_DIR to write them to (and keep them in) a directory of your own.

#include "ByteScan.h"
#include "LibraryGenerator.h"
#include "SgfParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The mode in which this program, started anew by measurePeakMiB, loads one file and exits.
constexpr const char* kLoadOnce = "--load-once";

struct Library {
    std::string label;
    std::string fileName;
    malvoren::bench::LibraryFigures figures;
    double peakMiB = -1; // below zero: not measured
};

std::vector<Library> libraries;

int loadOnce(const char* fileName) {
    malvoren::TSgfParser tree;
    try {
        tree.Parse(fileName);
    } catch (const malvoren::FileOpenError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return tree.Count > 0 ? 0 : 1;
}

// ru_maxrss is a high-water mark: in this process it would hold whatever ran before, the
// generation of the files and every earlier benchmark included. So the peak is taken from a
// process of its own, started by fork and exec before any benchmark has run, while this process
// is still small: at exec, Linux carries the forked copy's resident size into the new program's
// ru_maxrss, and that copy is only as big as this process is at the fork.
double measurePeakMiB(const std::string& fileName) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execl("/proc/self/exe", "ReaderBench", kLoadOnce, fileName.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// The same for a process of this program that loads nothing: what every peak includes.
double measureFloorMiB() {
    return measurePeakMiB("");
}

void setPerNode(benchmark::State& state, const Library& library) {
    state.counters["per_node"] = benchmark::Counter(double(library.figures.nodes),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * library.figures.bytes);
}

void scanBenchmark(benchmark::State& state, const Library& library) {
    for (auto _ : state) {
        const auto start = Clock::now();
        malvoren::bench::ByteCounts counts = malvoren::bench::scanFile(library.fileName);
        benchmark::DoNotOptimize(counts);
        state.SetIterationTime(Seconds(Clock::now() - start).count());
        malloc_trim(0);
    }
    setPerNode(state, library);
}

void parseBenchmark(benchmark::State& state, const Library& library) {
    std::array<double, 5> scans{};
    for (double& scan : scans) {
        const auto start = Clock::now();
        malvoren::bench::ByteCounts counts = malvoren::bench::scanFile(library.fileName);
        benchmark::DoNotOptimize(counts);
        scan = Seconds(Clock::now() - start).count();
    }
    std::sort(scans.begin(), scans.end());

    double parseSeconds = 0;
    int64_t count = -1;
    for (auto _ : state) {
        auto tree = std::make_unique<malvoren::TSgfParser>();
        const auto start = Clock::now();
        tree->Parse(library.fileName);
        const double elapsed = Seconds(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        parseSeconds += elapsed;
        count = tree->Count;
        // Free the tree outside the timing and hand its memory back (see main).
        tree.reset();
        malloc_trim(0);
    }
    if (count != library.figures.nodes) {
        state.SkipWithError("the loaded tree's Count differs from what the generator wrote");
        return;
    }
    setPerNode(state, library);
    state.counters["vs_scan"] = parseSeconds / double(state.iterations()) / scans[2];
    if (library.peakMiB >= 0) state.counters["peak_MiB"] = library.peakMiB;
}

std::string makeWorkDirectory(bool& temporary) {
    if (const char* chosen = std::getenv("MALVOREN_BENCH_DIR"); chosen && *chosen) {
        std::filesystem::create_directories(chosen);
        temporary = false;
        return chosen;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/malvoren-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    temporary = true;
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kLoadOnce) == 0)
        return argv[2][0] == '\0' ? 0 : loadOnce(argv[2]);

    // Every iteration, of Scan and Parse alike, is to start as a fresh process does: with memory
    // that still has to be faulted in, which on some machines costs as much as the work itself.
    // Memory freed by an iteration goes back to the system (malloc_trim after each one), and
    // the threshold above which malloc maps fresh pages stays at its start value instead of
    // growing with the first large block freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    bool temporary = false;
    const std::string directory = makeWorkDirectory(temporary);
    if (directory.empty()) {
        std::fprintf(stderr, "Cannot make a directory for the generated libraries.\n");
        return 1;
    }

    const std::array<std::pair<const char*, int64_t>, 3> sizes = {{
        {"10k", 10'000},
        {"100k", 100'000},
        {"1M", 1'000'000},
    }};
    libraries.reserve(sizes.size());
    try {
        for (const auto& [label, nodes] : sizes) {
            Library library;
            library.label = label;
            library.fileName = directory + "/library-" + label + ".sgf";
            library.figures = malvoren::bench::writeLibraryFile(library.fileName, nodes);
            libraries.push_back(std::move(library));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // Before any benchmark runs, while this process is small (see measurePeakMiB).
    const double floorMiB = measureFloorMiB();
    for (Library& library : libraries)
        library.peakMiB = measurePeakMiB(library.fileName);

    benchmark::AddCustomContext("library_dir", directory);
    char floorText[32];
    std::snprintf(floorText, sizeof floorText, "%.1f", floorMiB);
    benchmark::AddCustomContext("process_floor_MiB", floorText);

    for (const Library& library : libraries) {
        benchmark::RegisterBenchmark(("Scan/" + library.label).c_str(), scanBenchmark, library)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("Parse/" + library.label).c_str(), parseBenchmark, library)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    return 0;
}
