#!/usr/bin/env bash
# Difference counting against git's own line diff on the benchmark corpus.
#
#   bench/diff_compare.sh [RUNS]     (default 3 runs of each)
#
# Builds the corpus if needed (/tmp/qcorpus) and a changed copy of it
# (/tmp/qcorpus-new, made once by bench/make_changed_copy.py: about 1 % of the
# lines changed, 1 % of the files added, 1 % deleted). Then runs
# `git diff --no-index --numstat` and `quorvix-cli --diff` on the two trees,
# alternately, RUNS times each (page cache warm), and prints the medians,
# their ratio and the peak memory of each. When cloc is installed, cloc --diff
# on a subset (the Free Pascal run-time library) for the record. Absolute
# times drift on shared machines: the ratio, measured side by side, is what
# counts.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
old=/tmp/qcorpus
new=/tmp/qcorpus-new
shared="$here/../shared/bench"
build="$here/build"

sh "$shared/make-corpus.sh" >/dev/null
[ -d "$new" ] || python3 "$here/bench/make_changed_copy.py" "$old" "$new"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli >/dev/null

cexts="h,hpp,hh,hxx,c,cc,cpp,cxx,ipp,tcc,"
pexts="pas,pp,inc,dpr,lpr,"
cli=("$build/src/cli/quorvix-cli" --diff "$old" "$new" --jobs 2 --mode auto --ext "$cexts"
  --opext "$pexts" --format csv)
gitdiff=(env HOME=/nonexistent GIT_CONFIG_NOSYSTEM=1 git diff --no-index --numstat --no-renames
  "$old" "$new")

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # wall, median
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

# Warm the page cache once.
"${gitdiff[@]}" >/dev/null 2>&1 || true
"${cli[@]}" >/dev/null 2>&1 || true

echo "load before: $(uptime)"
git_times=() cli_times=()
for ((i = 0; i < runs; i++)); do
  git_times+=("$(wall "${gitdiff[@]}")")
  cli_times+=("$(wall "${cli[@]}")")
done
echo "load after:  $(uptime)"
git_median=$(printf '%s\n' "${git_times[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
rows=$("${cli[@]}" 2>/dev/null | tail -n +2 | wc -l)
changed=$("${cli[@]}" 2>/dev/null | awk -F, 'NR > 1 && $2 != "同一"' | wc -l)

printf 'trees: %s and %s (%s rows, %s not unchanged)\n' "$old" "$new" "$rows" "$changed"
printf '%-44s %8.3f s  (runs: %s)\n' "git diff --no-index --numstat, median" "$git_median" "${git_times[*]}"
printf '%-44s %8.3f s  (runs: %s)\n' "quorvix-cli --diff --jobs 2, median" "$cli_median" "${cli_times[*]}"
printf '%-44s %8.2f x (goal: at most 2)\n' "quorvix-cli / git" "$(echo "$cli_median / $git_median" | bc -l)"
if [ -x /usr/bin/time ]; then
  printf '%-44s %8s KB\n' "peak memory, git" "$(peak_kb "${gitdiff[@]}")"
  printf '%-44s %8s KB\n' "peak memory, quorvix-cli" "$(peak_kb "${cli[@]}")"
  # Many small files: 5,000 and 20,000 changed pairs, the same peak.
  for n in 5000 20000; do
    many=/tmp/qdiff-many-$n
    if [ ! -d "$many" ]; then
      for ((d = 0; d < 100; d++)); do mkdir -p "$many/old/$d" "$many/new/$d"; done
      for ((i = 0; i < n; i++)); do
        d=$((i % 100))
        printf 'int a;\n// c %d\n\nint b;\n' "$i" >"$many/old/$d/f$i.c"
        printf 'int a;\n// c %d changed\n\nint b;\nint c;\n' "$i" >"$many/new/$d/f$i.c"
      done
    fi
    printf '%-44s %8s KB\n' "peak memory, quorvix-cli, $n small changed files" \
      "$(peak_kb "$build/src/cli/quorvix-cli" --diff "$many/old" "$many/new" --jobs 2 --format csv)"
  done
fi

if command -v cloc >/dev/null; then
  sub=$(cd "$old" && echo fpcsrc/*/rtl)
  start=$(date +%s.%N)
  cloc --quiet --diff "$old/$sub" "$new/$sub" >/tmp/cloc-diff.txt 2>&1 || true
  end=$(date +%s.%N)
  printf '%-44s %8.3f s\n' "cloc --diff on $sub" "$(echo "$end - $start" | bc -l)"
  printf '%-44s %8.3f s\n' "quorvix-cli --diff on $sub" \
    "$(wall "$build/src/cli/quorvix-cli" --diff "$old/$sub" "$new/$sub" --jobs 2 --ext "$cexts" --opext "$pexts" --format csv)"
fi
