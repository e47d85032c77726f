#!/usr/bin/env bash
# Two builds of the counter side by side.
#
#   bench/counter_ab.sh BEFORE AFTER [ROUNDS]
#
# BEFORE and AFTER are counter_bench binaries (build/bench/counter_bench of
# two commits). Runs the in-memory benchmarks of both alternately, ROUNDS
# times each (default 3), pinned to the last processor (on a shared machine
# the first one takes the interrupts and wanders most), and prints each
# run's rate per benchmark in GB/s (10^9 bytes per second). Only figures
# from one invocation compare: a shared machine's speed drifts between runs.
set -euo pipefail
before=$1 after=$2 rounds=${3:-3}
cpu=$(($(nproc) - 1))
filter=${QUORVIX_COUNTER_FILTER:-'CountInMemory/'}
printf 'load before the runs: %s; processor %s\n' "$(uptime | sed 's/.*load average: //')" "$cpu"
run() {
  taskset -c "$cpu" "$1" --benchmark_filter="$filter" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null |
    awk -F, -v who="$2" '/^"CountInMemory/ { gsub(/"/, "", $1); printf "%-7s %-32s %5.2f GB/s\n", who, $1, $6 / 1e9 }'
}
for ((i = 0; i < rounds; i++)); do
  run "$before" before
  run "$after" after
done
