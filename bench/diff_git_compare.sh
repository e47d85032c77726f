#!/usr/bin/env bash
# The revision form of the comparison against git's own numstat.
#
#   bench/diff_git_compare.sh [RUNS] [TREE]     (default 7 runs of each)
#
# Makes a repository (/tmp/qgit-range) whose first commit holds TREE (default:
# an unpacked large C project at /tmp/pgsrc/postgresql-15.18, else the
# benchmark corpus) and whose second commit changes it as a few hundred
# commits would (bench/make_revision_range.py: a tenth of the source files
# edited, 17 renamed, 30 added, 10 deleted). Then runs
# `git diff --numstat -M A B` and `quorvix-cli --diff git:A git:B` (the
# default table, rename detection on in both), alternately, RUNS times each,
# and prints the medians and their ratio; the CSV form, which reads and
# counts every file, once more for the record. Absolute times drift on
# shared machines: the ratio, measured side by side, is what counts.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-7}
tree=${2:-}
repo=/tmp/qgit-range
build="$here/build"

if [ -z "$tree" ]; then
  if [ -d /tmp/pgsrc/postgresql-15.18 ]; then
    tree=/tmp/pgsrc/postgresql-15.18
  else
    sh "$here/../shared/bench/make-corpus.sh" >/dev/null
    tree=/tmp/qcorpus
  fi
fi
export GIT_CONFIG_NOSYSTEM=1 HOME=/nonexistent
if [ ! -d "$repo/.git" ]; then
  rm -rf "$repo.part"
  mkdir -p "$repo.part"
  cp -R "$tree/." "$repo.part/"
  git -C "$repo.part" init -q
  git -C "$repo.part" add -A
  git -C "$repo.part" -c user.name=bench -c user.email=bench@example.com -c gc.auto=0 commit -qm base
  python3 "$here/bench/make_revision_range.py" "$repo.part"
  git -C "$repo.part" -c gc.autoDetach=false gc -q --force || true
  mv "$repo.part" "$repo"
fi
cmake --build "$build" --target quorvix-cli >/dev/null

cexts="h,hpp,hh,hxx,c,cc,cpp,cxx,ipp,tcc,"
pexts="pas,pp,inc,dpr,lpr,"
cli=("$build/src/cli/quorvix-cli" --diff git:HEAD~1 git:HEAD --repo "$repo" --jobs 2
  --mode auto --ext "$cexts" --opext "$pexts" --no-saved-settings)
gitdiff=(git -C "$repo" diff --numstat -M HEAD~1 HEAD)

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # wall, median

"${gitdiff[@]}" >/dev/null
"${cli[@]}" >/dev/null 2>&1 || true

echo "load before: $(uptime)"
git_times=() cli_times=()
for ((i = 0; i < runs; i++)); do
  git_times+=("$(wall "${gitdiff[@]}")")
  cli_times+=("$(wall "${cli[@]}")")
done
csv_time=$(wall "${cli[@]}" --format csv)
echo "load after:  $(uptime)"
git_median=$(printf '%s\n' "${git_times[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)

printf 'repository: %s, %s files, %s changed by git -M\n' "$repo" \
  "$(git -C "$repo" ls-files | wc -l)" "$("${gitdiff[@]}" | wc -l)"
"${cli[@]}" 2>/dev/null | tail -1
printf '%-44s %8.3f s  (runs: %s)\n' "git diff --numstat -M, median" "$git_median" "${git_times[*]}"
printf '%-44s %8.3f s  (runs: %s)\n' "quorvix-cli --diff git:A git:B, median" "$cli_median" "${cli_times[*]}"
printf '%-44s %8.2f x (goal: at most 1.0)\n' "quorvix-cli / git" "$(echo "$cli_median / $git_median" | bc -l)"
printf '%-44s %8.3f s\n' "quorvix-cli --format csv (every file), once" "$csv_time"
