#!/usr/bin/env bash
# quorvix-cli with every language on against readall on a polyglot tree.
#
#   bench/polyglot.sh [RUNS]     (default 5 runs of each)
#
# The tree (/tmp/qpolyglot): the benchmark corpus (C headers and Pascal
# sources) beside the real Python, Perl, Ruby, Tcl and Lua libraries and the
# #! scripts of /usr/bin that this machine has (copied, so the tree does not
# move while it is measured). Runs `readall -j 2` and
# `quorvix-cli --languages all --jobs 2` alternately RUNS times each, page
# cache warm, and prints the medians, their ratio, the load, and what the
# tree holds per language.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-5}
tree=/tmp/qpolyglot
shared="$here/../shared/bench"
build="$here/build"

sh "$shared/make-corpus.sh" >/dev/null
cc -O2 -pthread -o /tmp/readall "$shared/readall.c"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli >/dev/null

if [ ! -d "$tree" ]; then
  mkdir -p "$tree.part"
  cp -r /tmp/qcorpus "$tree.part/corpus"
  for source in /usr/lib/python3.11 /usr/share/perl /usr/share/perl5 /usr/lib/ruby \
                /usr/share/tcltk /usr/share/lua /usr/share/postgresql; do
    [ -d "$source" ] && cp -r "$source" "$tree.part/$(echo "$source" | tr / _)" 2>/dev/null || true
  done
  mkdir -p "$tree.part/bin"
  for f in /usr/bin/*; do
    [ -f "$f" ] && head -c 2 "$f" 2>/dev/null | grep -q '#!' && cp "$f" "$tree.part/bin/" || true
  done
  mv "$tree.part" "$tree"
fi

cli=("$build/src/cli/quorvix-cli" --no-saved-settings --languages all --jobs 2 --format csv "$tree")
. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # wall, median

/tmp/readall -j 2 "$tree" >/dev/null
"${cli[@]}" >/dev/null 2>&1 || true
load=$(uptime | sed 's/.*load average: //')
readall_times=() cli_times=()
for ((i = 0; i < runs; i++)); do
  readall_times+=("$(wall /tmp/readall -j 2 "$tree")")
  cli_times+=("$(wall "${cli[@]}")")
done
r=$(printf '%s\n' "${readall_times[@]}" | median)
q=$(printf '%s\n' "${cli_times[@]}" | median)
echo "tree: $tree ($(find "$tree" -type f | wc -l) files, $(du -sh "$tree" | cut -f1))"
echo "load before: $load; after: $(uptime | sed 's/.*load average: //')"
printf 'readall -j 2:                      %.3f s (median of %d)\n' "$r" "$runs"
printf 'quorvix-cli --languages all -j 2:  %.3f s\n' "$q"
printf 'ratio:                             %.2f\n' "$(echo "$q / $r" | bc -l)"
echo "files per language:"
"$build/src/cli/quorvix-cli" --no-saved-settings --languages all --format json --no-rows \
  --summary syntax "$tree" 2>/dev/null |
  python3 -c 'import json,sys; d=json.load(sys.stdin); [print("  %-16s %7d files %10d lines" % (g["group"], g["files"], g["A"]-g["files"])) for g in sorted(d["summary"], key=lambda g: -g["files"])]'
