#!/usr/bin/env bash
# Two builds of the syntax engine side by side.
#
#   bench/engine_ab.sh BEFORE AFTER [ROUNDS]
#
# BEFORE and AFTER are engine_bench binaries (build/bench/engine_bench of
# two commits). Runs the C-family counter, the table's C description, the
# mix and the mix's files of each language, both builds alternately, ROUNDS
# times each (default 7), pinned to the last processor, and prints the
# median of the rounds per benchmark: milliseconds, the mix in GB/s (10^9
# bytes a second), and the table's C against the counter within each
# round. Only figures from one invocation compare: a shared machine's speed
# drifts between runs.
set -euo pipefail
before=$1 after=$2 rounds=${3:-7}
cpu=$(($(nproc) - 1))
filter='CSameBytes|Mix/AVX2|MixOf'
printf 'load before the runs: %s; processor %s\n' "$(uptime | sed 's/.*load average: //')" "$cpu"
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for ((i = 0; i < rounds; i++)); do
  for who in before after; do
    bin=$before
    [ "$who" = after ] && bin=$after
    taskset -c "$cpu" "$bin" --benchmark_filter="$filter" --benchmark_min_time=0.5 \
      --benchmark_format=csv 2>/dev/null |
      awk -F, -v who="$who" -v round="$i" '/^"(CSame|Mix)/ {
        gsub(/"/, "", $1); print who, round, $1, $3, $6 }' >>"$runs"
  done
done
printf 'load after the runs: %s\n' "$(uptime | sed 's/.*load average: //')"
python3 - "$runs" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
ms, rate, ratio = {}, {}, {}
for who, rnd, name, t, bps in rows:
    ms.setdefault((who, name), []).append(float(t))
    rate.setdefault((who, name), []).append(float(bps) / 1e9 if bps else 0.0)
for (who, name), times in list(ms.items()):
    if name == "CSameBytes/Table":
        kernel = ms[(who, "CSameBytes/Kernel")]
        ratio[who] = statistics.median(t / k for t, k in zip(times, kernel))
names = sorted({name for _, name in ms}, key=lambda n: (not n.startswith("CSame"), n != "Mix/AVX2", n))
print(f"{'benchmark':24} {'before ms':>10} {'after ms':>10} {'after/before':>12}")
for name in names:
    b, a = statistics.median(ms[("before", name)]), statistics.median(ms[("after", name)])
    extra = ""
    if name == "Mix/AVX2":
        extra = f"   {statistics.median(rate[('before', name)]):.2f} -> {statistics.median(rate[('after', name)]):.2f} GB/s"
    print(f"{name:24} {b:10.2f} {a:10.2f} {a / b:12.2f}{extra}")
print(f"table C against the counter: before {ratio['before']:.2f} x, after {ratio['after']:.2f} x")
PY
