#!/usr/bin/env bash
# quorvix-cli --history against `git log --first-parent --numstat --no-renames`
# on the same range.
#
#   bench/history_compare.sh [REPO] [RUNS]      (default: a synthetic
#                                                repository, 3 runs of each)
#
# Without REPO a synthetic C project with 20,000 first-parent commits is made
# once at /tmp/qhist-big by bench/make_history_repo.py (no real repository
# with a long history is assumed to be on the machine). Both commands read
# the whole first-parent history of HEAD; they run alternately, RUNS times
# each (page cache warm), and the medians, their ratio and the peak memory
# of each are printed, with the machine's load before and after. Absolute
# times drift on shared machines: the ratio, measured side by side, is what
# counts. On a machine busy with other work the wall times swing with the
# scheduler, so the processor time (user + system) of each run is given too.
# quorvix-cli runs without --cache, so every blob is counted.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
repo=${1:-/tmp/qhist-big}
runs=${2:-3}
build="$here/build"

[ -d "$repo" ] || python3 "$here/bench/make_history_repo.py" "$repo" 20000 2000
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli >/dev/null

cli=("$build/src/cli/quorvix-cli" --history --repo "$repo" --no-saved-settings --format csv -q)
gitlog=(env HOME=/nonexistent GIT_CONFIG_NOSYSTEM=1 git -C "$repo" log --first-parent --numstat
  --no-renames --format=%H)

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # median
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
# Wall and processor seconds of one run, "WALL CPU".
wall_cpu() { /usr/bin/time -f '%e %U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ print $1, $2 + $3 }'; }

# Warm the page cache once.
"${gitlog[@]}" >/dev/null 2>&1 || true
"${cli[@]}" >/dev/null 2>&1 || true

echo "load before: $(uptime)"
git_times=() cli_times=() git_cpus=() cli_cpus=()
for ((i = 0; i < runs; i++)); do
  read -r w c < <(wall_cpu "${gitlog[@]}")
  git_times+=("$w") git_cpus+=("$c")
  read -r w c < <(wall_cpu "${cli[@]}")
  cli_times+=("$w") cli_cpus+=("$c")
done
echo "load after:  $(uptime)"
git_median=$(printf '%s\n' "${git_times[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
git_cpu=$(printf '%s\n' "${git_cpus[@]}" | median)
cli_cpu=$(printf '%s\n' "${cli_cpus[@]}" | median)
commits=$(git -C "$repo" rev-list --first-parent --count HEAD)

printf 'repository: %s (%s first-parent commits)\n' "$repo" "$commits"
printf '%-52s %8.3f s  (runs: %s)\n' "git log --first-parent --numstat, median" "$git_median" "${git_times[*]}"
printf '%-52s %8.3f s  (runs: %s)\n' "quorvix-cli --history, median" "$cli_median" "${cli_times[*]}"
printf '%-52s %8.2f x (goal: at most 1)\n' "quorvix-cli / git, wall" "$(echo "$cli_median / $git_median" | bc -l)"
printf '%-52s %8.2f s  (runs: %s)\n' "git log, processor time, median" "$git_cpu" "${git_cpus[*]}"
printf '%-52s %8.2f s  (runs: %s)\n' "quorvix-cli --history, processor time, median" "$cli_cpu" "${cli_cpus[*]}"
printf '%-52s %8.2f x\n' "quorvix-cli / git, processor time" "$(echo "$cli_cpu / $git_cpu" | bc -l)"
if [ -x /usr/bin/time ]; then
  printf '%-52s %8s KB\n' "peak memory, git" "$(peak_kb "${gitlog[@]}")"
  printf '%-52s %8s KB\n' "peak memory, quorvix-cli" "$(peak_kb "${cli[@]}")"
  # Flat in the number of commits: a tenth of the history against all of it.
  tenth=$((commits / 10))
  printf '%-52s %8s KB\n' "peak memory, quorvix-cli, last $tenth commits" \
    "$(peak_kb "${cli[@]}" "HEAD~$tenth..HEAD")"
fi
