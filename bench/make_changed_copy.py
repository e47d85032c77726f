#!/usr/bin/env python3
"""Makes a changed copy of a source tree for the difference benchmark.

    make_changed_copy.py OLD NEW

NEW becomes a real copy of OLD (never hard links: OLD may be linked to
installed files and must not change) in which, chosen with a fixed seed,
about 1 % of the files are left out (deleted), about 1 % of the files are
added (copies of other files under new names), and in one file out of ten
one line out of ten is edited (about 1 % of all lines): replaced by a
changed line, deleted, or given a new line after it.
"""
import os
import random
import shutil
import sys


def main():
    old, new = sys.argv[1], sys.argv[2]
    rng = random.Random(1414)
    files = []
    for root, dirs, names in os.walk(old):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                files.append(os.path.relpath(path, old))
    tmp = new + ".part"
    shutil.rmtree(tmp, ignore_errors=True)
    edited = lines_total = lines_edited = 0
    for rel in files:
        roll = rng.random()
        if roll < 0.01:
            continue  # deleted
        src = os.path.join(old, rel)
        dst = os.path.join(tmp, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(src, "rb") as f:
            data = f.read()
        lines = data.split(b"\n")
        lines_total += len(lines)
        if 0.01 <= roll < 0.11 and b"\0" not in data[:8000]:
            edited += 1
            out = []
            for line in lines:
                if rng.random() < 0.1:
                    lines_edited += 1
                    kind = rng.randrange(3)
                    if kind == 0:
                        out.append(line + b" /* edited */")
                    elif kind == 1:
                        out.append(line)
                        out.append(b"int added_line_%d;" % rng.randrange(1 << 30))
                    # kind 2: the line is deleted
                else:
                    out.append(line)
            data = b"\n".join(out)
        with open(dst, "wb") as f:
            f.write(data)
        if rng.random() < 0.01:  # an added file beside it
            base, ext = os.path.splitext(dst)
            with open(base + "_added" + ext, "wb") as f:
                f.write(data)
    os.rename(tmp, new)
    print("files %d, edited %d, lines %d, lines edited %d"
          % (len(files), edited, lines_total, lines_edited))


if __name__ == "__main__":
    main()
