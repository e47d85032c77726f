#!/usr/bin/env python3
"""Makes a revision range in a git repository for the comparison benchmark.

    make_revision_range.py REPO

REPO is a git work tree whose HEAD holds a large source tree. Changes its
files, chosen with a fixed seed, about as a few hundred commits of a large
project change them, and commits the result on top: one source file in ten
edited (one to five hunks of one to ten lines each: lines replaced, added
or deleted), 17 files renamed (every other one also edited), 30 files added
(parts of other files under new names), 10 deleted.
"""
import os
import random
import subprocess
import sys

SOURCE = (".c", ".h", ".cpp", ".hpp", ".cc", ".pas", ".pp", ".inc")


def edit(rng, data):
    lines = data.split(b"\n")
    for _ in range(rng.randint(1, 5)):
        at = rng.randrange(len(lines))
        for i in range(at, min(len(lines), at + rng.randint(1, 10))):
            kind = rng.randrange(3)
            if kind == 0:
                lines[i] = lines[i] + b" /* edited */"
            elif kind == 1:
                lines[i] = lines[i] + b"\nint added_line_%d;" % rng.randrange(1 << 30)
            else:
                lines[i] = None
        lines = [line for line in lines if line is not None]
        if not lines:
            lines = [b""]
    return b"\n".join(lines)


def main():
    repo = sys.argv[1]
    rng = random.Random(2201)
    files = subprocess.run(["git", "-C", repo, "ls-files", "-z"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    files = sorted(f for f in files if f.endswith(SOURCE) and
                   os.path.isfile(os.path.join(repo, f)))
    rng.shuffle(files)
    renamed, deleted, added_from = files[:17], files[17:27], files[27:57]
    edited = files[57:57 + len(files) // 10]

    def read(rel):
        with open(os.path.join(repo, rel), "rb") as f:
            return f.read()

    def write(rel, data):
        os.makedirs(os.path.dirname(os.path.join(repo, rel)) or repo, exist_ok=True)
        with open(os.path.join(repo, rel), "wb") as f:
            f.write(data)

    for rel in edited:
        write(rel, edit(rng, read(rel)))
    for n, rel in enumerate(renamed):
        data = read(rel)
        os.remove(os.path.join(repo, rel))
        base, ext = os.path.splitext(os.path.basename(rel))
        target = os.path.join("moved", os.path.dirname(rel).replace("/", "_"), base + "_r" + ext)
        write(target, edit(rng, data) if n % 2 else data)
    for rel in deleted:
        os.remove(os.path.join(repo, rel))
    for n, rel in enumerate(added_from):
        data = read(rel)
        lines = data.split(b"\n")
        cut = rng.randrange(max(1, len(lines)))
        base, ext = os.path.splitext(rel)
        write(base + "_new%d" % n + ext, b"\n".join(lines[cut:cut + 200]))
    env = dict(os.environ, GIT_AUTHOR_NAME="bench", GIT_AUTHOR_EMAIL="bench@example.com",
               GIT_COMMITTER_NAME="bench", GIT_COMMITTER_EMAIL="bench@example.com")
    subprocess.run(["git", "-C", repo, "add", "-A"], check=True, env=env)
    subprocess.run(["git", "-C", repo, "commit", "-qm", "range"], check=True, env=env)
    print("files %d, edited %d, renamed %d, added %d, deleted %d"
          % (len(files), len(edited), len(renamed), len(added_from), len(deleted)))


if __name__ == "__main__":
    main()
