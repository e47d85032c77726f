#!/usr/bin/env bash
# What the report formats cost on the benchmark corpus, against csv.
#
#   bench/formats.sh [RUNS]     (default 7 runs of each)
#
# Builds the corpus if needed (/tmp/qcorpus, the workspace's corpus script)
# and quorvix-cli, then runs csv, json, csv with --summary ext, json with
# --summary ext and table in turn RUNS times each (page cache warm, --jobs 2)
# and prints each one's median and its ratio to csv's. The goal: json and
# --summary ext at most 1.10 x csv. Absolute times drift on shared machines:
# the ratios, measured side by side, are what counts.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-7}
corpus=/tmp/qcorpus
build="$here/build"

sh "$here/../shared/bench/make-corpus.sh" >/dev/null
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli >/dev/null

cli=("$build/src/cli/quorvix-cli" --jobs 2 --no-saved-settings --ext "h,hpp,hh,hxx,c,cc,cpp,cxx,ipp,tcc,"
     --opext "pas,pp,inc,dpr,lpr,")
declare -A args=(
  [csv]="--format csv"
  [json]="--format json"
  [csv+summary-ext]="--format csv --summary ext"
  [json+summary-ext]="--format json --summary ext"
  [table]="--format table"
)
order=(csv json csv+summary-ext json+summary-ext table)

wall() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); if (NR % 2) print v[m]; else print (v[m] + v[m + 1]) / 2 }'; }

# shellcheck disable=SC2086
"${cli[@]}" ${args[csv]} "$corpus" >/dev/null 2>&1 || true  # warm the page cache
declare -A times
for ((i = 0; i < runs; i++)); do
  for name in "${order[@]}"; do
    # shellcheck disable=SC2086
    times[$name]+="$(wall "${cli[@]}" ${args[$name]} "$corpus") "
  done
done
csv_median=$(printf '%s\n' ${times[csv]} | median)
printf 'corpus: %s, %s runs each, load: %s\n' "$corpus" "$runs" "$(uptime | sed 's/.*load average: //')"
for name in "${order[@]}"; do
  m=$(printf '%s\n' ${times[$name]} | median)
  printf '%-18s %8.3f s  %6.3f x csv\n' "$name" "$m" "$(echo "$m / $csv_median" | bc -l)"
done
