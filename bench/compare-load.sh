#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the whole `malvoren-tree stats FILE` process against the whole `malvoren-scan FILE`
# process (read the file, one pass over its bytes) on generated libraries of 10k, 100k and 1M
# nodes, and prints per size the median times, their ratio and the time per node; then how the
# time per node of the load grows from 100k to 1M nodes, and the peak memory of the load at 1M.
#
# Needs: bash (its `time` keyword times each process), awk, sort and mktemp; the build's malvoren-tree, malvoren-scan and
# malvoren-libgen (`cmake --preset default && cmake --build --preset default`); for peak memory,
# GNU time at /usr/bin/time (Debian package "time"); without it the peak is not reported.
#
# Environment:
#   BUILD_DIR    the build tree (default: build/default in this repository)
#   LIBRARY_DIR  where the generated libraries are kept (default: ${TMPDIR:-/tmp}/malvoren-bench);
#                a library is generated when missing or older than malvoren-libgen
#   RUNS         timed runs of each process per size, after one warm-up run (default: 7)
#
# Timings are only worth anything on a machine that is otherwise idle.
set -euo pipefail
export LC_ALL=C

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$repo/build/default}
libraries=${LIBRARY_DIR:-${TMPDIR:-/tmp}/malvoren-bench}
runs=${RUNS:-7}

tree=$build/tools/malvoren-tree
scan=$build/bench/malvoren-scan
libgen=$build/bench/malvoren-libgen
for tool in "$tree" "$scan" "$libgen"; do
    if [[ ! -x $tool ]]; then
        echo "missing $tool: build first (cmake --preset default && cmake --build --preset default)" >&2
        exit 1
    fi
done
gnu_time=
if [[ -x /usr/bin/time ]] && /usr/bin/time -f %M true >/dev/null 2>&1; then
    gnu_time=/usr/bin/time
fi

mkdir -p "$libraries"
sizes=(10k 100k 1M)

# One run of the command, its standard output to $out_file: wall, user and system seconds.
TIMEFORMAT='%3R %3U %3S'
out_file=$(mktemp)
trap 'rm -f "$out_file"' EXIT
time_once() {
    { time "$@" >"$out_file" 2>/dev/null; } 2>&1
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A nodes scan_wall scan_best scan_cpu stats_wall stats_best stats_cpu load_ms
for size in "${sizes[@]}"; do
    file=$libraries/library-$size.sgf
    if [[ ! -s $file || $libgen -nt $file ]]; then
        echo "generating $file" >&2
        "$libgen" "$size" "$file" >/dev/null
    fi
    nodes[$size]=$("$tree" stats "$file" | awk '$1 == "nodes" { print $2 }')

    scan_times=() stats_times=() loads=()
    for (( run = 0; run <= runs; run++ )); do
        # Interleaved, so that a disturbance hits both alike; run 0 only warms the caches.
        s=$(time_once "$scan" "$file")
        t=$(time_once "$tree" stats "$file")
        if (( run > 0 )); then
            scan_times+=("$s")
            stats_times+=("$t")
            loads+=("$(awk '$1 == "load_ms" { print $2 }' "$out_file")")
        fi
    done
    column() { printf '%s\n' "${@:2}" | awk "{ print $1 }"; }
    scan_wall[$size]=$(column '$1' "${scan_times[@]}" | median)
    scan_best[$size]=$(column '$1' "${scan_times[@]}" | sort -n | head -n 1)
    scan_cpu[$size]=$(column '$2 + $3' "${scan_times[@]}" | median)
    stats_wall[$size]=$(column '$1' "${stats_times[@]}" | median)
    stats_best[$size]=$(column '$1' "${stats_times[@]}" | sort -n | head -n 1)
    stats_cpu[$size]=$(column '$2 + $3' "${stats_times[@]}" | median)
    load_ms[$size]=$(printf '%s\n' "${loads[@]}" | median)
done

echo "whole processes, $runs runs each: median wall-clock times, their ratio, the ratio of the"
echo "best times and of the median CPU times (user + system), and wall-clock time per node"
printf '%-5s %8s %8s %9s %6s %6s %6s %13s %14s %8s\n' size nodes scan_ms stats_ms ratio best \
    cpu scan_ns/node stats_ns/node load_ms
for size in "${sizes[@]}"; do
    awk -v size="$size" -v n="${nodes[$size]}" -v sw="${scan_wall[$size]}" \
        -v sb="${scan_best[$size]}" -v sc="${scan_cpu[$size]}" -v tw="${stats_wall[$size]}" \
        -v tb="${stats_best[$size]}" -v tc="${stats_cpu[$size]}" -v l="${load_ms[$size]}" 'BEGIN {
        printf "%-5s %8d %8.0f %9.0f %5.2fx %5.2fx %5.2fx %13.0f %14.0f %8.1f\n",
            size, n, sw * 1000, tw * 1000, tw / sw, tb / sb, tc / sc, sw * 1e9 / n,
            tw * 1e9 / n, l }'
done
echo "(load_ms: the load alone, as malvoren-tree stats measures it inside its process)"
echo

judge() { # name, value, limit
    awk -v name="$1" -v v="$2" -v limit="$3" 'BEGIN {
        printf "%-27s %5.2fx  (target: at most %sx) %s\n", name, v, limit, v <= limit ? "met" : "MISSED" }'
}
judge "1M load vs scan, wall:" "$(awk "BEGIN { print ${stats_wall[1M]} / ${scan_wall[1M]} }")" 2
judge "1M load vs scan, CPU:" "$(awk "BEGIN { print ${stats_cpu[1M]} / ${scan_cpu[1M]} }")" 2
judge "per node 100k -> 1M, wall:" "$(awk "BEGIN { print (${stats_wall[1M]} / ${nodes[1M]}) / (${stats_wall[100k]} / ${nodes[100k]}) }")" 1.2
judge "per node 100k -> 1M, CPU:" "$(awk "BEGIN { print (${stats_cpu[1M]} / ${nodes[1M]}) / (${stats_cpu[100k]} / ${nodes[100k]}) }")" 1.2

if [[ -n $gnu_time ]]; then
    file=$libraries/library-1M.sgf
    peak_stats=$("$gnu_time" -f %M "$tree" stats "$file" 2>&1 >/dev/null | tail -n 1)
    peak_scan=$("$gnu_time" -f %M "$scan" "$file" 2>&1 >/dev/null | tail -n 1)
    awk -v a="$peak_stats" -v b="$peak_scan" 'BEGIN {
        printf "peak memory at 1M:          %.1f MiB for malvoren-tree stats, %.1f MiB for malvoren-scan\n",
            a / 1024, b / 1024 }'
else
    echo "peak memory at 1M: not measured (needs GNU time at /usr/bin/time: apt-get install time)"
fi
