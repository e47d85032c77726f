#!/usr/bin/env bash
# Peak memory of quorvix-cli --diff on one large file pair, and on a
# comparison of many files as a table and as csv.
#
#   bench/diff_memory.sh [LINES] [FILES] [CLI...]
#
# LINES (default 8000000): lines a side of the pair, a C file of about 30
# bytes a line (240 MB a side at the default) and a copy with about 1 % of
# its lines edited, added or deleted. FILES (default 1000000): one-line .c
# files in folders of 1000, compared with a hard-linked copy of themselves
# (every row unchanged). Both are made under /dev/shm (memory, so the disk is
# spared) and removed at the end. CLI: the quorvix-cli builds to measure
# (default build/src/cli/quorvix-cli), one after the other; give an older
# build's path beside it to have the figures side by side. For the pair the
# CSV row is printed too, so the builds' counts can be compared.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
lines=${1:-8000000}
files=${2:-1000000}
shift $(($# < 2 ? $# : 2))
clis=("$@")
if [ ${#clis[@]} -eq 0 ]; then
  cmake --build "$here/build" --target quorvix-cli >/dev/null
  clis=("$here/build/src/cli/quorvix-cli")
fi
work=$(mktemp -d /dev/shm/quorvix-diff-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$lines" "$files" <<'PY'
import os, random, sys
work, lines, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1414)
kinds = ["    int value_%d = compute_next(%d);", "    // a note on line %d, %d",
         "", "    call_function_%d(%d, ok);", "/* block %d of %d */"]
for side in ("old", "new"):
    os.makedirs(os.path.join(work, "pair", side))
with open(os.path.join(work, "pair/old/big.c"), "w") as old, \
     open(os.path.join(work, "pair/new/big.c"), "w") as new:
    o, n = [], []
    for i in range(lines):
        kind = kinds[rng.randrange(len(kinds))]
        line = kind % (i, rng.randrange(100000)) if kind else ""
        o.append(line)
        roll = rng.random()
        if roll < 0.0033:
            n.append(line + " /* edited */")
        elif roll < 0.0066:
            n += [line, "int added_line_%d;" % rng.randrange(1 << 30)]
        elif roll >= 0.01:
            n.append(line)
        if len(o) >= 100000 or i == lines - 1:
            old.write("\n".join(o) + "\n")
            new.write("\n".join(n) + "\n")
            o, n = [], []
tree = os.path.join(work, "tree/old")
for i in range(files):
    folder = os.path.join(tree, "d%04d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(folder)
    fd = os.open(os.path.join(folder, "f%06d.c" % i), os.O_WRONLY | os.O_CREAT, 0o644)
    os.write(fd, b"int x; // y\n")
    os.close(fd)
PY
cp -al "$work/tree/old" "$work/tree/new"
size=$(stat -c %s "$work/pair/old/big.c")
echo "pair: $lines lines a side, $((size / 1000000)) MB old, $(($(stat -c %s "$work/pair/new/big.c") / 1000000)) MB new"
echo "load: $(uptime)"

# Prints the peak resident size in MB and the wall time of a command.
measure() {
  /usr/bin/time -f '%M %e' "$@" 2>&1 >/dev/null | tail -1 |
    awk -v size="$size" '{ printf "peak %5d MB (%.1f x the old file), %6.1f s\n", $1 / 1024, $1 * 1024 / size, $2 }'
}
for cli in "${clis[@]}"; do
  echo "== $cli"
  printf '%-28s' "pair, csv:"
  measure "$cli" --diff "$work/pair/old" "$work/pair/new" --jobs 2 --format csv
  "$cli" --diff "$work/pair/old" "$work/pair/new" --jobs 2 --format csv | tail -1
  for format in table csv json; do
    printf '%-28s' "$files files, $format:"
    /usr/bin/time -f '%M %e' "$cli" --diff "$work/tree/old" "$work/tree/new" --jobs 2 \
      --format "$format" 2>&1 >/dev/null | tail -1 | awk '{ printf "peak %5d MB, %6.1f s\n", $1 / 1024, $2 }'
  done
done
echo "load: $(uptime)"
