#!/usr/bin/env bash
# The syntax engine's instructions, counted by callgrind: repeatable on a
# machine that others share, where times are not.
#
#   bench/engine_instructions.sh
#
# Counts one pass of each of engine_bench's workloads (engine_once): the
# C-family counter over 64 MB of C lines, the table's C description over
# the same bytes, and the mix of twelve languages; prints the instructions,
# per byte, and the table's against the counter's.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
cmake --build "$build" --target engine_once >/dev/null
command -v valgrind >/dev/null || { echo "engine_instructions: valgrind is not installed" >&2; exit 1; }

count() {  # instructions inside Pass for workload $1
  local out
  out=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
          --toggle-collect='*Pass*' "$build/bench/engine_once" "$1" 2>&1)
  echo "$out" | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
bytes() { "$build/bench/engine_once" "$1" | sed -n 's/^[a-z]*: \([0-9]*\) bytes.*/\1/p'; }

kernel=$(count kernel)
table=$(count table)
mix=$(count mix)
cbytes=$(bytes kernel)
mbytes=$(bytes mix)
printf 'C-family counter, C lines:   %12d instructions (%.2f a byte)\n' "$kernel" "$(echo "$kernel / $cbytes" | bc -l)"
printf 'table C description, same:   %12d instructions (%.2f a byte)\n' "$table" "$(echo "$table / $cbytes" | bc -l)"
printf 'table against counter:       %.2f\n' "$(echo "$table / $kernel" | bc -l)"
printf 'mix of twelve languages:     %12d instructions (%.2f a byte)\n' "$mix" "$(echo "$mix / $mbytes" | bc -l)"
