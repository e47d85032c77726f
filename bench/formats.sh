#!/usr/bin/env bash
# What the report formats cost on the benchmark corpus, against csv.
#
#   bench/formats.sh [RUNS]     (default 7 runs of each)
#
# Builds the corpus if needed (/tmp/qcorpus, the workspace's corpus script)
# and quorvix-cli, then runs csv, json, csv with --summary ext, json with
# --summary ext and table in turn RUNS times each (page cache warm, --jobs 2)
# and prints each one's median wall time and median CPU time (user + system)
# with their ratios to csv's. The goal: json and --summary ext at most
# 1.10 x csv. Absolute times drift on shared machines: the ratios, measured
# side by side, are what counts, and CPU time drifts less than wall time
# when other work shares the cores.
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

# "WALL CPU" of one run, output discarded.
measure() {
  /usr/bin/time -f '%e %U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ print $1, $2 + $3 }'
}
. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # wall, median

# shellcheck disable=SC2086
"${cli[@]}" ${args[csv]} "$corpus" >/dev/null 2>&1 || true  # warm the page cache
declare -A walls cpus
for ((i = 0; i < runs; i++)); do
  for name in "${order[@]}"; do
    # shellcheck disable=SC2086
    read -r w c < <(measure "${cli[@]}" ${args[$name]} "$corpus")
    walls[$name]+="$w "
    cpus[$name]+="$c "
  done
done
# shellcheck disable=SC2086
csv_wall=$(printf '%s\n' ${walls[csv]} | median)
# shellcheck disable=SC2086
csv_cpu=$(printf '%s\n' ${cpus[csv]} | median)
printf 'corpus: %s, %s runs each, load: %s\n' "$corpus" "$runs" "$(uptime | sed 's/.*load average: //')"
printf '%-18s %9s %8s %9s %8s\n' "" "wall" "x csv" "cpu" "x csv"
for name in "${order[@]}"; do
  # shellcheck disable=SC2086
  w=$(printf '%s\n' ${walls[$name]} | median)
  # shellcheck disable=SC2086
  c=$(printf '%s\n' ${cpus[$name]} | median)
  printf '%-18s %7.3f s %8.3f %7.3f s %8.3f\n' "$name" "$w" "$(echo "$w / $csv_wall" | bc -l)" \
    "$c" "$(echo "$c / $csv_cpu" | bc -l)"
done
