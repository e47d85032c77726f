#!/usr/bin/env python3
"""A synthetic C project with a long history, for timing quorvix-cli --history.

    bench/make_history_repo.py DIR [COMMITS] [FILES]

Makes a git repository at DIR (which must not exist) through git fast-import:
FILES C sources and headers in nested folders, then COMMITS commits on main,
each changing one to four files by a few lines (a line changed, inserted or
deleted), with now and then a file added, deleted or renamed, a merge of a
side commit every 100 commits and a tag every 500. Everything comes from a
fixed seed, so the same arguments give the same repository.
"""
import random
import subprocess
import sys

WORDS = ["count", "line", "step", "buffer", "total", "index", "node", "value", "state", "size"]


def code_line(rng):
    kind = rng.random()
    a, b = rng.choice(WORDS), rng.choice(WORDS)
    if kind < 0.62:
        return f"    {a}_{b} = {a}({b}, {rng.randint(0, 999)});"
    if kind < 0.80:
        return f"    /* {a} the {b} before it is used */"
    if kind < 0.88:
        return f"    // {b}: {a}"
    return ""


def new_file(rng):
    lines = [f"/* {rng.choice(WORDS)}.c: generated for timing */", "#include <stdio.h>", ""]
    for f in range(rng.randint(3, 12)):
        lines.append(f"int fn_{f}_{rng.randint(0, 99999)}(int x)")
        lines.append("{")
        lines += [code_line(rng) for _ in range(rng.randint(4, 25))]
        lines.append("    return x;")
        lines.append("}")
        lines.append("")
    return lines


def main():
    target = sys.argv[1]
    commits = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    nfiles = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    rng = random.Random(23)
    subprocess.run(["git", "init", "-q", "-b", "main", target], check=True)
    fi = subprocess.Popen(["git", "-C", target, "fast-import", "--quiet"], stdin=subprocess.PIPE)
    out = fi.stdin
    files = {}
    folders = [f"src/{a}/{b}" for a in ("core", "util", "net", "ui", "io") for b in "abcdefgh"]
    for i in range(nfiles):
        ext = "h" if i % 4 == 0 else "c"
        files[f"{rng.choice(folders)}/f{i}.{ext}"] = new_file(rng)
    when = 1262304000  # 2010-01-01
    mark = 0

    def data(text):
        raw = text.encode()
        out.write(b"data %d\n" % len(raw) + raw + b"\n")

    def commit(branch, message, changes, parents):
        nonlocal mark, when
        mark += 1
        when += rng.randint(600, 20000)
        out.write(f"commit refs/heads/{branch}\nmark :{mark}\n".encode())
        out.write(f"committer T <t@example.com> {when} +0000\n".encode())
        data(message)
        for i, p in enumerate(parents):
            out.write(f"{'from' if i == 0 else 'merge'} :{p}\n".encode())
        for change in changes:
            if change[0] == "D":
                out.write(f"D {change[1]}\n".encode())
            else:
                out.write(f"M 100644 inline {change[1]}\n".encode())
                data("\n".join(files[change[1]]) + "\n")
        return mark

    def edit(path):
        lines = files[path]
        for _ in range(rng.randint(1, 6)):
            at = rng.randrange(len(lines))
            r = rng.random()
            if r < 0.5:
                lines[at] = code_line(rng)
            elif r < 0.8 or len(lines) < 10:
                lines.insert(at, code_line(rng))
            else:
                del lines[at]

    head = commit("main", "initial import", [("M", p) for p in sorted(files)], [])
    for n in range(1, commits):
        changes = []
        r = rng.random()
        paths = list(files)
        if r < 0.02:
            path = f"{rng.choice(folders)}/n{n}.c"
            files[path] = new_file(rng)
            changes.append(("M", path))
        elif r < 0.03 and len(files) > 10:
            path = rng.choice(paths)
            del files[path]
            changes.append(("D", path))
        elif r < 0.035:
            path = rng.choice(paths)
            moved = f"{rng.choice(folders)}/m{n}.c"
            files[moved] = files.pop(path)
            changes += [("D", path), ("M", moved)]
        else:
            for path in rng.sample(paths, rng.randint(1, 4)):
                edit(path)
                changes.append(("M", path))
        if n % 100 == 0:
            side = commit("side", f"side work {n}", changes, [head])
            head = commit("main", f"Merge side work {n}", changes, [head, side])
        else:
            head = commit("main", f"change {n}", changes, [head])
        if n % 500 == 0:
            out.write(f"reset refs/tags/v{n // 500}\nfrom :{head}\n\n".encode())
    out.close()
    if fi.wait() != 0:
        sys.exit("git fast-import failed")
    subprocess.run(["git", "-C", target, "reset", "-q", "--hard"], check=True)


if __name__ == "__main__":
    main()
