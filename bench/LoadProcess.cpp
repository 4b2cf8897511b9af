// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadProcess.h"

#include "SgfParser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace malvoren::bench {

namespace {
int loadOnce(const char* fileName, bool needNodes) {
    // Leaves before the parser is made, so the floor holds no part of a tree.
    if (fileName[0] == '\0') return 0;
    TSgfParser tree;
    try {
        tree.Parse(fileName);
    } catch (const FileOpenError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return !needNodes || tree.Count > 0 ? 0 : 1;
}
} // namespace

std::optional<int> loadOnceMode(int argc, char** argv, bool needNodes) {
    if (argc == 3 && std::strcmp(argv[1], kLoadOnce) == 0) return loadOnce(argv[2], needNodes);
    return std::nullopt;
}

void startEveryLoadFresh() {
    // In glibc, setting the threshold at all, even to its default, switches off its automatic
    // growth.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

double measurePeakMiB(const std::string& fileName) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The new program gets argc 3, as loadOnceMode requires, even when the name is empty.
        execl("/proc/self/exe", "load-once", kLoadOnce, fileName.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers copied from the parent, and
        // 127 makes the parent return -1.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone, so an earlier, larger load cannot raise the
    // figure.
    if (wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

WorkDirectory::WorkDirectory() {
    if (const char* chosen = std::getenv("MALVOREN_BENCH_DIR"); chosen && *chosen) {
        std::error_code failed;
        std::filesystem::create_directories(chosen, failed);
        if (!failed) path_ = chosen;
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/malvoren-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    temporary_ = true;
}

WorkDirectory::~WorkDirectory() {
    // Set only after mkdtemp has succeeded, so a directory chosen through the environment is kept.
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int runBenchmarks(int argc, char** argv) {
    // Initialize takes the options it knows out of argv, so whatever remains is reported and ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace malvoren::bench
