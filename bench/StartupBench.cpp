// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from starting the process to the first paint of its window, for the bare Qt
// program (an empty widget, and one line of Chinese text) and for Malvoren on the shipped library
// and on a generated 60k-node library. The platform is whatever QT_QPA_PLATFORM says (offscreen
// when there is no display): run it once plain and once under xvfb-run with QT_QPA_PLATFORM=xcb.

#include "LibraryGenerator.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs `program` in `directory` (with `argument`, when given) and returns the seconds from just
// before the spawn to the first paint it reports.
double secondsToFirstPaint(const std::string& program, const fs::path& directory,
                           const std::string& argument = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()),
                    argument.empty() ? nullptr : const_cast<char*>(argument.c_str()), nullptr};

    const int64_t start = monotonicNow();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    char text[64] = {};
    FILE* out = fdopen(pipeEnds[0], "r");
    const bool read = out && std::fgets(text, sizeof text, out);
    if (out) std::fclose(out);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read) throw std::runtime_error(program + " reported no paint");
    return double(std::atoll(text) - start) / 1e9;
}

const fs::path kBenchDir = MALVOREN_BENCH_DIR;
const fs::path kShippedLibraryDir = MALVOREN_DATA_DIR;

// A directory holding a generated library of 60k nodes as tomulin.sgf, made on first use.
const fs::path& generatedLibraryDir() {
    static const fs::path dir = [] {
        const fs::path path = fs::temp_directory_path() / "malvoren-startup-60k";
        fs::create_directories(path);
        malvoren::bench::writeLibraryFile((path / "tomulin.sgf").string(), 60000);
        return path;
    }();
    return dir;
}

void runStartup(benchmark::State& state, const std::string& program, const fs::path& dir,
                const std::string& argument = {}) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        try {
            state.SetIterationTime(
                secondsToFirstPaint((kBenchDir / program).string(), dir, argument));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}

void BM_StartupBare(benchmark::State& state) {
    runStartup(state, "startup-bare", kShippedLibraryDir);
}
void BM_StartupBareText(benchmark::State& state) {
    runStartup(state, "startup-bare-text", kShippedLibraryDir);
}
void BM_StartupShippedLibrary(benchmark::State& state) {
    runStartup(state, "startup-malvoren", kShippedLibraryDir);
}
void BM_StartupGenerated60k(benchmark::State& state) {
    runStartup(state, "startup-malvoren", generatedLibraryDir());
}

// The 60k library as a joseki file of another author, given on the command line: the standard
// reader with its encoding detection. The working directory holds the shipped library, which is
// not read.
void BM_StartupOpened60k(benchmark::State& state) {
    runStartup(state, "startup-malvoren", kShippedLibraryDir,
               (generatedLibraryDir() / "tomulin.sgf").string());
}

BENCHMARK(BM_StartupBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupBareText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupShippedLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupGenerated60k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupOpened60k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
