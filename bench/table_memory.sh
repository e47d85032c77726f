#!/usr/bin/env bash
# Peak memory of quorvix-cli's table (and csv) on a tree of many small files.
#
#   bench/table_memory.sh [FILES]     (default 1000000)
#
# Makes FILES one-line .c files in folders of 1000 under /dev/shm (memory,
# so the disk is spared; removed at the end), then prints the maximum
# resident set size of `--format table` and `--format csv` over the tree.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
files=${1:-1000000}
tree=$(mktemp -d /dev/shm/quorvix-rows-XXXXXX)
trap 'rm -rf "$tree"' EXIT
cmake --build "$here/build" --target quorvix-cli >/dev/null
python3 - "$tree" "$files" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    folder = os.path.join(root, "d%04d" % (i // 1000))
    if i % 1000 == 0:
        os.mkdir(folder)
    fd = os.open(os.path.join(folder, "f%06d.c" % i), os.O_WRONLY | os.O_CREAT, 0o644)
    os.write(fd, b"int x; // y\n")
    os.close(fd)
PY
for format in table csv; do
  peak=$( { /usr/bin/time -f '%M' "$here/build/src/cli/quorvix-cli" --no-saved-settings --jobs 2 \
            --format "$format" "$tree" >/dev/null; } 2>&1 | tail -1)
  printf '%-6s %d files: peak %d MB\n' "$format" "$files" "$((peak / 1024))"
done
