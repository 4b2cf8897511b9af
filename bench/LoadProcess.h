// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace malvoren::bench {

// The option with which a load benchmark starts itself anew to load one file and exit.
inline constexpr const char* kLoadOnce = "--load-once";

// Called first by main: in the kLoadOnce mode, loads the file named after it (nothing for an
// empty name) and gives the exit status, 0 when it loaded (and, with `needNodes`, gave a tree
// with nodes). Otherwise nothing.
std::optional<int> loadOnceMode(int argc, char** argv, bool needNodes);

// Every load is to start as a fresh process does, with memory still to be faulted in, which on
// some machines costs as much as the work itself: memory freed by an iteration goes back to the
// system (the benchmarks call malloc_trim after each one), and the threshold above which malloc
// maps fresh pages stays at its start value instead of growing with the first large block freed.
void startEveryLoadFresh();

// The peak resident memory, in MiB, of a fresh process of the running program started with
// kLoadOnce and `fileName`; below zero when it could not be measured. An empty name gives the
// floor every such process has.
//
// ru_maxrss is a high-water mark: in this process it would hold whatever ran before, the
// generation of the files and every earlier benchmark included. So the peak is taken from a
// process of its own, started by fork and exec, before any benchmark has run and while this
// process is still small: at exec, Linux carries the forked copy's resident size into the new
// program's ru_maxrss, and that copy is only as big as this process is at the fork.
double measurePeakMiB(const std::string& fileName);

// A directory for generated files: MALVOREN_BENCH_DIR if set (made if missing, kept), else a
// fresh one under TMPDIR or /tmp, removed with everything in it when this object goes.
class WorkDirectory {
  public:
    WorkDirectory();
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    // Empty when no directory could be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool temporary_ = false;
};

// Google Benchmark's command line, run and shutdown, for the benchmarks registered so far.
int runBenchmarks(int argc, char** argv);

} // namespace malvoren::bench
