#!/usr/bin/env bash
# Ends list saves of quorvix-cli at random moments, again and again, and
# checks after each that the target holds the old list or the new one, whole,
# and that no temporary file is left beside it after SIGTERM, SIGINT or
# SIGHUP. Every fourth run is ended by SIGKILL instead, which no program can
# clean up after: those runs must still leave a whole list, and a temporary
# file left by them is only counted.
# Usage: scripts/fault-inject-saves.sh [SECONDS] [QUORVIX-CLI]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cli=${2:-build/src/cli/quorvix-cli}
[ -x "$cli" ] || { echo "fault-inject-saves: no $cli; build first (./test.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"  # the window's saved settings play no part

# Two trees of different contents; naming a tree many times over gives a
# long list (every naming adds its rows again).
for tree in a b; do
  mkdir -p "$work/$tree"
  for i in $(seq 1 200); do
    printf 'int f%d(void) { return %d; } /* %s */\n// %d\n' "$i" "$i" "$tree" "$i" >"$work/$tree/f$i.c"
  done
done
repeat() { for _ in $(seq 1 "$1"); do printf '%s\n' "$2"; done; }
mapfile -t many_a < <(repeat 300 "$work/a")
mapfile -t many_b < <(repeat 300 "$work/b")
"$cli" --format csv --save-list "$work/old.qvl" "${many_a[@]}" >/dev/null
"$cli" --format csv --save-list "$work/new.qvl" "${many_b[@]}" >/dev/null

target_dir="$work/target"
mkdir "$target_dir"
target="$target_dir/list.qvl"
save() { exec "$cli" --format csv --read-list "$work/new.qvl" --save-list "$target" >/dev/null; }

# How long one save takes: the kills fall anywhere in twice that span, so
# some come while it writes, some after it has finished.
cp "$work/old.qvl" "$target"
start=$(date +%s%N)
(save)
span_ms=$(( ($(date +%s%N) - start) / 1000000 ))
cmp -s "$target" "$work/new.qvl" || { echo "fault-inject-saves: an undisturbed save is wrong" >&2; exit 1; }

runs=0 old=0 new=0 killed_leftovers=0 failures=0
deadline=$(( $(date +%s) + seconds ))
signals=(TERM INT HUP KILL)
while [ "$(date +%s)" -lt "$deadline" ]; do
  cp "$work/old.qvl" "$target"
  signal=${signals[$((runs % 4))]}
  save &
  pid=$!
  sleep "$(awk -v r="$RANDOM" -v s="$span_ms" 'BEGIN { printf "%.3f", r / 32767 * s * 2 / 1000 }')"
  kill -s "$signal" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  runs=$((runs + 1))
  if cmp -s "$target" "$work/old.qvl"; then
    old=$((old + 1))
  elif cmp -s "$target" "$work/new.qvl"; then
    new=$((new + 1))
  else
    echo "fault-inject-saves: run $runs ($signal): the list is neither the old nor the new one" >&2
    failures=$((failures + 1))
  fi
  leftovers=$(find "$target_dir" -mindepth 1 ! -name list.qvl | wc -l)
  if [ "$leftovers" -gt 0 ]; then
    if [ "$signal" = KILL ]; then
      killed_leftovers=$((killed_leftovers + leftovers))
    else
      echo "fault-inject-saves: run $runs ($signal) left a temporary file:" >&2
      find "$target_dir" -mindepth 1 ! -name list.qvl >&2
      failures=$((failures + 1))
    fi
    find "$target_dir" -mindepth 1 ! -name list.qvl -delete
  fi
done

echo "fault-inject-saves: $runs saves ended at random within ${span_ms} ms: $old kept the old list," \
  "$new had the new one, $failures failed; temporary files left by SIGKILL: $killed_leftovers"
[ "$failures" -eq 0 ]
