#!/usr/bin/env python3
"""Quorvix's counts of the table's languages beside cloc's and ohcount's.

Run by bench/languages-compare.sh, which installs the peers and the source
packages and builds quorvix-cli and bench/line_classes first.

1. Gathers a sample per language into SCRATCH/<id>/NNNN/<file name>: files
   from the source roots below that the language's extensions, file names
   or #! interpreters (quorvix-cli --list-languages) take, picked in the
   order of the SHA-1 of their paths (so the same roots give the same
   sample), at most --max-files files and --max-bytes bytes a language,
   files of at most --max-file bytes, none with a NUL byte.
2. Counts every file with quorvix-cli (JSON), with cloc --by-file --json and
   with ohcount -i, and classes every line with line_classes.
3. Prints per language: the files compared, then for each peer the share of
   files whose code, comment and blank lines agree exactly, all three
   together, and all three once the definitions that differ are set aside
   (below). Files the peer took for another language, or whose lines the
   peer splits otherwise, are counted apart.
4. Writes SCRATCH/details.txt: per language and peer, every kind of
   difference that remains, with lines: ohcount annotates each line; cloc's
   lines are found from the code lines its --strip-comments keeps, which is
   close but not exact (kept_lines), while its counts per file are exact.

Definitions that differ, set aside in the "rules" column:
- Both peers count every line of nothing but white space as blank, even
  inside a block comment or a multi-line string; Quorvix counts such a line
  as comment in a comment and as code in a string, and a form feed or a
  vertical tab as code. The column moves Quorvix's white-space lines into
  blank before comparing.
- cloc counts a first line that begins with #! as code in the languages of
  CLOC_SHEBANG_CODE; Quorvix counts it as the comment it is there. The
  column moves it into code for cloc.
"""
import argparse
import difflib
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import time
import zipfile
from collections import Counter, defaultdict

# The source roots per language: a folder, or an archive ("zip:" or "tar:")
# whose members are read without unpacking it whole ("tar:A!B": the tar
# archive B inside A); "DIR/*" takes DIR's
# own files without its subfolders. Only files the language takes are
# gathered from each root.
OCAML = "tar:/usr/src/ocaml-source-4.13.1.tar!ocaml-4.13.1/ocaml_4.13.1.orig.tar.gz"
SOURCES = {
    "c": ["/usr/include/linux", "/usr/include/x86_64-linux-gnu/sys", "/usr/include/openssl",
          "/usr/include/git2", OCAML, "/usr/share/go-1.19/src",
          "/usr/share/doc/libgit2-dev/examples", "/usr/lib/python3/dist-packages/numpy"],
    "cpp": ["/usr/include/boost", "/usr/include/nlohmann", "/usr/src/googletest",
            "/usr/share/doc/nlohmann-json3-dev/examples", "/usr/include/c++/12"],
    "java": ["zip:/usr/lib/jvm/openjdk-17/src.zip"],
    "javascript": ["/usr/lib/node_modules/npm"],
    "go": ["/usr/share/go-1.19/src"],
    "rust": ["/usr/src/rustc-1.63.0/library", "/usr/src/rustc-1.63.0/src/tools"],
    "python": ["/usr/lib/python3.11"],
    "ruby": ["/usr/lib/ruby/3.1.0"],
    "php": ["/usr/share/php/Symfony"],
    "perl": ["/usr/share/perl/5.36"],
    "lua": ["/usr/share/lua/5.1/pl"],
    # Scripts named by their #! line: what /usr/bin holds depends on what
    # else is installed.
    "shell": ["/usr/bin", "/usr/sbin", OCAML, "/usr/share/go-1.19/src"],
    "tcl": ["/usr/share/tcltk/tcllib1.21", "/usr/share/tcltk/tcl8.6"],
    "sql": ["/usr/share/postgresql/15"],
    "erlang": ["/usr/lib/erlang/lib"],
    "ocaml": [OCAML],
    "haskell": ["/usr/share/doc/happy/examples", "/usr/share/happy-1.20.0"],
    "common-lisp": ["/usr/share/common-lisp/source/alexandria",
                    "/usr/share/common-lisp/source/cl-ppcre"],
    "scheme": ["/usr/share/guile/3.0"],
    "clojure": ["zip:/usr/share/java/clojure-1.11.1.jar"],
    "nim": ["/usr/lib/nim"],
    "ada": ["/usr/lib/gcc/x86_64-linux-gnu/12/adainclude"],
    "vhdl": ["/usr/lib/ghdl/src"],
    "verilog": ["/usr/share/doc/iverilog/examples"],
    "matlab": ["/usr/share/octave/7.3.0/m"],
    "fortran": ["/usr/lib/python3/dist-packages/numpy",
                "/usr/lib/gcc/x86_64-linux-gnu/12/finclude"],
    "fortran-fixed": ["/usr/lib/python3/dist-packages/numpy"],
    "cobol": ["/usr/share/gnucobol"],
    "gnu-assembly": ["/usr/share/go-1.19/src"],
    "make": [OCAML, "/usr/share/go-1.19"],
    "cmake": ["/usr/share/cmake-3.25"],
    "dockerfile": ["/usr/src/rustc-1.63.0"],
    "yaml": ["/usr/src/rustc-1.63.0"],
    "toml": ["/usr/src/rustc-1.63.0"],
    # Settings files: what /etc holds depends on what else is installed.
    "ini": ["/etc", "/usr/lib/python3.11"],
    "xml": ["/usr/share/mime"],
    "html": ["/usr/share/doc/tcllib", "/usr/share/doc/happy", "/usr/share/doc/libjs-bootstrap4",
             "/usr/lib/node_modules/npm"],
    "css": ["/usr/share/doc/tcllib", "/usr/share/doc/happy", "/usr/share/doc/libjs-bootstrap4",
            "/usr/share/javascript/bootstrap", "/usr/share/javascript/bootstrap4"],
    "scss": ["/usr/share/sass/bootstrap"],
    "less": ["/usr/share/javascript/bootstrap/less"],
    "protobuf": ["/usr/include/google/protobuf"],
    "powershell": ["/usr/lib/node_modules"],
    "batch": ["/usr/lib/node_modules", "/usr/lib/python3.11", "/usr/src/rustc-1.63.0"],
    "typescript": ["/usr/share/nodejs", "/usr/lib/ruby/gems"],
}

# Peer language names that mean the Quorvix language (lower case).
PEER_NAMES = {
    # A header is C or C++ to ohcount by what it finds inside: the rules
    # are the same.
    "c": {"cloc": {"c", "c/c++ header"}, "ohcount": {"c", "cpp"}},
    "cpp": {"cloc": {"c++", "c/c++ header"}, "ohcount": {"cpp", "c"}},
    "java": {"cloc": {"java"}, "ohcount": {"java"}},
    "javascript": {"cloc": {"javascript"}, "ohcount": {"javascript"}},
    "go": {"cloc": {"go"}, "ohcount": {"golang"}},
    "rust": {"cloc": {"rust"}, "ohcount": {"rust"}},
    "python": {"cloc": {"python"}, "ohcount": {"python"}},
    "ruby": {"cloc": {"ruby"}, "ohcount": {"ruby"}},
    "php": {"cloc": {"php"}, "ohcount": {"php"}},
    "perl": {"cloc": {"perl"}, "ohcount": {"perl"}},
    "lua": {"cloc": {"lua"}, "ohcount": {"lua"}},
    "shell": {"cloc": {"bourne shell", "bourne again shell", "zsh", "korn shell"},
              "ohcount": {"shell"}},
    "tcl": {"cloc": {"tcl/tk"}, "ohcount": {"tcl"}},
    "sql": {"cloc": {"sql", "sql stored procedure"}, "ohcount": {"sql"}},
    "erlang": {"cloc": {"erlang"}, "ohcount": {"erlang"}},
    "ocaml": {"cloc": {"ocaml"}, "ohcount": {"ocaml"}},
    "haskell": {"cloc": {"haskell"}, "ohcount": {"haskell"}},
    "common-lisp": {"cloc": {"lisp"}, "ohcount": {"lisp"}},
    "scheme": {"cloc": {"scheme"}, "ohcount": {"scheme"}},
    "nim": {"cloc": {"nim"}, "ohcount": {"nim"}},
    "ada": {"cloc": {"ada"}, "ohcount": {"ada"}},
    "vhdl": {"cloc": {"vhdl"}, "ohcount": {"vhdl"}},
    "verilog": {"cloc": {"verilog-systemverilog"}, "ohcount": {"verilog"}},
    "matlab": {"cloc": {"matlab"}, "ohcount": {"matlab", "octave"}},
    "fortran": {"cloc": {"fortran 90", "fortran 95"}, "ohcount": {"fortranfree"}},
    "fortran-fixed": {"cloc": {"fortran 77"}, "ohcount": {"fortranfixed"}},
    "cobol": {"cloc": {"cobol"}, "ohcount": {"cobol"}},
    "gnu-assembly": {"cloc": {"assembly"}, "ohcount": {"assembler"}},
    "make": {"cloc": {"make"}, "ohcount": {"make"}},
    "cmake": {"cloc": {"cmake"}, "ohcount": {"cmake"}},
    "dockerfile": {"cloc": {"dockerfile"}, "ohcount": {"dockerfile"}},
    "yaml": {"cloc": {"yaml"}, "ohcount": {"yaml"}},
    "toml": {"cloc": {"toml"}, "ohcount": {"toml"}},
    "ini": {"cloc": {"ini"}, "ohcount": {"ini"}},
    "xml": {"cloc": {"xml", "xsd", "xslt", "svg"}, "ohcount": {"xml", "xmlschema", "xslt"}},
    "html": {"cloc": {"html"}, "ohcount": {"html"}},
    "css": {"cloc": {"css"}, "ohcount": {"css"}},
    "scss": {"cloc": {"scss", "sass"}, "ohcount": {"scss"}},
    "less": {"cloc": {"less"}, "ohcount": {"less"}},
    "protobuf": {"cloc": {"protocol buffers"}, "ohcount": {"protobuf"}},
    "powershell": {"cloc": {"powershell"}, "ohcount": {"powershell"}},
    "batch": {"cloc": {"dos batch"}, "ohcount": {"bat"}},
    "clojure": {"cloc": {"clojure", "clojurec", "clojurescript"}, "ohcount": {"clojure"}},
    "typescript": {"cloc": {"typescript"}, "ohcount": {"typescript"}},
}

# The languages where cloc counts a first line "#!..." as code.
CLOC_SHEBANG_CODE = {"python", "ruby", "perl", "shell", "tcl", "make", "php"}

# Every line with nothing but these bytes is blank to both peers.
WHITE = b" \t\r\f\v"


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--cli", required=True, help="quorvix-cli")
    p.add_argument("--classes", required=True, help="bench line_classes")
    p.add_argument("--scratch", required=True, help="the folder for the sample (emptied)")
    p.add_argument("--max-files", type=int, default=250)
    p.add_argument("--max-bytes", type=int, default=3_000_000)
    p.add_argument("--max-file", type=int, default=150_000)
    p.add_argument("--only", default="", help="comma-separated language ids")
    p.add_argument("--keep", action="store_true", help="reuse the gathered sample")
    return p.parse_args()


def run(cmd, **kw):
    return subprocess.run(cmd, check=False, capture_output=True, **kw)


def table_languages(cli):
    out = run([cli, "--no-saved-settings", "--languages", "all", "--list-languages",
               "--format", "json"])
    if out.returncode != 0:
        sys.exit("languages-compare: quorvix-cli --list-languages failed: "
                 + out.stderr.decode(errors="replace"))
    data = json.loads(out.stdout)
    rows = data["languages"] if isinstance(data, dict) else data
    return {row["id"]: row for row in rows}


class Candidates:
    """The files under one root, as (path, size, reader)."""

    def __init__(self, root):
        self.root = root

    def __iter__(self):
        kind, path = ("", self.root)
        if self.root[:4] in ("zip:", "tar:"):
            kind, path = self.root[:3], self.root[4:]
        if kind == "zip":
            if not os.path.isfile(path):
                return
            archive = zipfile.ZipFile(path)
            for info in archive.infolist():
                if not info.is_dir():
                    yield (f"{path}!{info.filename}", info.file_size,
                           lambda a=archive, n=info.filename: a.read(n))
        elif kind == "tar":
            path, _, inner = path.partition("!")
            if not os.path.isfile(path):
                return
            archive = tarfile.open(path)
            if inner:  # a tar archive inside the tar archive
                archive = tarfile.open(fileobj=io.BytesIO(archive.extractfile(inner).read()))
            for info in archive.getmembers():
                if info.isfile():
                    yield (f"{path}!{info.name}", info.size,
                           lambda a=archive, i=info: a.extractfile(i).read())
        elif os.path.isdir(path.removesuffix("/*")):
            for folder, dirs, files in os.walk(path.removesuffix("/*")):
                if path.endswith("/*"):
                    dirs.clear()
                dirs.sort()
                for name in sorted(files):
                    full = os.path.join(folder, name)
                    if os.path.islink(full) or not os.path.isfile(full):
                        continue
                    yield (full, os.path.getsize(full),
                           lambda f=full: open(f, "rb").read())


def takes(language, name, head):
    """Whether the language's extensions, names or #! interpreters take a file."""
    base = name.rsplit("/", 1)[-1].rsplit("!", 1)[-1]
    if base in language["fileNames"]:
        return True
    if "." in base.lstrip("."):
        ext = base.rsplit(".", 1)[1].lower()
        return ext in language["extensions"]
    if head.startswith(b"#!") and language["interpreters"]:
        words = head.split(b"\n", 1)[0][2:].decode(errors="replace").split()
        program = words[0].rsplit("/", 1)[-1] if words else ""
        if program == "env" and len(words) > 1:
            program = words[1]
        return program in language["interpreters"]
    return False


def gather(args, languages):
    """Fills SCRATCH/<id>/NNNN/<name>; returns {id: [(sample path, source)]}."""
    chosen = {}
    for lang_id, roots in SOURCES.items():
        if args.only and lang_id not in args.only.split(","):
            continue
        language = languages.get(lang_id)
        if language is None:
            continue
        found = []
        for root in roots:
            for path, size, reader in Candidates(root):
                if size == 0 or size > args.max_file:
                    continue
                base = path.rsplit("/", 1)[-1].rsplit("!", 1)[-1]
                has_ext = "." in base.lstrip(".")
                if has_ext or base in language["fileNames"]:
                    if not takes(language, path, b""):
                        continue
                    found.append((hashlib.sha1(path.encode()).hexdigest(), path, size, reader))
                elif language["interpreters"] and size > 2:
                    found.append((hashlib.sha1(path.encode()).hexdigest(), path, size, reader))
        found.sort()
        picked, total, seen = [], 0, set()
        folder = os.path.join(args.scratch, lang_id)
        os.makedirs(folder, exist_ok=True)
        for _, path, size, reader in found:
            if len(picked) >= args.max_files or total + size > args.max_bytes:
                continue
            data = reader()
            if b"\0" in data or not takes(language, path, data[:256]):
                continue
            digest = hashlib.sha1(data).digest()
            if digest in seen:  # the same bytes twice say nothing new
                continue
            seen.add(digest)
            base = path.rsplit("/", 1)[-1].rsplit("!", 1)[-1].replace(" ", "_")
            target = os.path.join(folder, f"{len(picked):04d}", base)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(data)
            picked.append((target, path))
            total += size
        chosen[lang_id] = picked
    with open(os.path.join(args.scratch, "sources.tsv"), "w") as out:
        for lang_id, picked in chosen.items():
            for target, path in picked:
                out.write(f"{lang_id}\t{target}\t{path}\n")
    return chosen


def read_sources(args):
    chosen = defaultdict(list)
    with open(os.path.join(args.scratch, "sources.tsv")) as f:
        for line in f:
            lang_id, target, path = line.rstrip("\n").split("\t")
            if not args.only or lang_id in args.only.split(","):
                chosen[lang_id].append((target, path))
    return chosen


def quorvix_counts(args, lang_id):
    folder = os.path.join(args.scratch, lang_id)
    out = run([args.cli, "--no-saved-settings", "--languages", lang_id, "--ext", ",",
               "--opext", ",", "--format", "json", "--jobs", "2", folder])
    rows = {}
    if out.stdout:
        for row in json.loads(out.stdout)["rows"]:
            rows[row["path"]] = row
    return rows


def line_classes(args, lang_id, files):
    classes = {}
    for i in range(0, len(files), 200):
        out = run([args.classes, lang_id] + files[i:i + 200])
        for line in out.stdout.decode().splitlines():
            path, _, letters = line.rpartition("\t")
            classes[path] = letters
    return classes


def cloc_counts(args, folders):
    out = run(["cloc", "--by-file", "--json", "--skip-uniqueness", "--quiet",
               "--timeout", "0"] + folders)
    counts = {}
    if out.stdout.strip():
        for path, row in json.loads(out.stdout).items():
            if path not in ("header", "SUM"):
                counts[os.path.abspath(path)] = (row["code"], row["comment"], row["blank"],
                                                 row["language"].lower())
    return counts


OHCOUNT_ROW = re.compile(rb"^(\S+)\s+(\d+)\s+(\d+)\s+\S+%\s+(\d+)\s+(\d+)\s+(.*)$")


def ohcount_counts(folders):
    counts = {}
    for folder in folders:
        out = run(["ohcount", "-i", folder])
        for line in out.stdout.splitlines():
            m = OHCOUNT_ROW.match(line)
            if not m:
                continue
            lang, code, comment, blank, _, path = m.groups()
            path = os.path.abspath(path.decode(errors="surrogateescape"))
            prev = counts.get(path, (0, 0, 0, set()))
            counts[path] = (prev[0] + int(code), prev[1] + int(comment), prev[2] + int(blank),
                            prev[3] | {lang.decode().lower()})
    return counts


def ohcount_lines(path):
    """ohcount's class of every line: a list of 'code'/'comment'/'blank', or None."""
    out = run(["ohcount", "-a", path])
    classes = []
    for line in out.stdout.split(b"\n"):
        parts = line.split(b"\t", 2)
        if len(parts) >= 2 and parts[1] in (b"lcode", b"lcomment", b"lblank"):
            classes.append(parts[1][1:].decode())
    return classes


def kept_lines(lines, kept):
    """The numbers of the lines that the kept lines come from: the same
    lines matched first (difflib), then, between two matches, a kept line
    that lost a comment to the first line that starts with it or holds it."""
    original = [line.strip(WHITE) for line in lines]
    matcher = difflib.SequenceMatcher(None, original, kept, autojunk=False)
    found = []
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            found.extend(range(i1, i2))
            continue
        i = i1
        for k in kept[j1:j2]:
            j = i
            while j < i2 and not original[j].startswith(k[:40]):
                j += 1
            if j == i2:
                j = i
                while j < i2 and k[:40] not in original[j]:
                    j += 1
            if j < i2:
                found.append(j)
                i = j + 1
    return found


def cloc_lines(paths, lines_of):
    """cloc's class of every line of each file, from the code lines that
    --strip-comments keeps, matched to the file's lines (kept_lines):
    {path: list of 'code'/'comment'/'blank'}. Approximate where a kept line
    lost a comment and another line starts the same way."""
    suffix = "qvxstrip"
    result = {}
    for i in range(0, len(paths), 100):
        chunk = paths[i:i + 100]
        run(["cloc", "--strip-comments=" + suffix, "--original-dir", "--skip-uniqueness",
             "--quiet", "--timeout", "0"] + chunk)
        for path in chunk:
            stripped = path + "." + suffix
            if not os.path.exists(stripped):
                continue
            kept = [k.strip(WHITE) for k in file_lines(open(stripped, "rb").read())]
            os.remove(stripped)
            lines = lines_of[path]
            classes = ["blank" if not line.strip(WHITE) else "comment" for line in lines]
            for j in kept_lines(lines, [k for k in kept if k]):
                classes[j] = "code"
            result[path] = classes
    return result


def file_lines(data):
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def letter(cls):
    return {"B": "code", "C": "comment", ".": "blank"}[cls]


def compare_language(args, lang_id, picked, cloc, ohc, details):
    rows = quorvix_counts(args, lang_id)
    files = [target for target, _ in picked if os.path.abspath(target) in rows or target in rows]
    classes = line_classes(args, lang_id, files)
    peers = {"cloc": cloc, "ohcount": ohc}
    result = {"files": 0, "peer": {}}
    stats = {p: Counter() for p in peers}
    kinds = {p: Counter() for p in peers}
    examples = {p: defaultdict(list) for p in peers}
    cloc_todo = []  # the files cloc counts otherwise, for a look at their lines
    shebangs = {}  # whether cloc's rule makes a file's #! line code
    for target in files:
        row = rows.get(target) or rows.get(os.path.abspath(target))
        letters = classes.get(target, "")
        if row is None or row["syntax"] != lang_id:
            continue
        if (len(letters) != row["A"] - 1 or letters.count("B") != row["B"]
                or letters.count("C") != row["C"]):
            sys.exit(f"languages-compare: line_classes and quorvix-cli differ on {target}")
        data = open(target, "rb").read()
        lines = file_lines(data)
        white = [not line.strip(WHITE) for line in lines]
        q = (row["B"], row["C"], row["blank"])
        wb = sum(1 for c, w in zip(letters, white) if w and c == "B")
        wc = sum(1 for c, w in zip(letters, white) if w and c == "C")
        q_same = (q[0] - wb, q[1] - wc, q[2] + wb + wc)
        shebang = 1 if (lang_id in CLOC_SHEBANG_CODE and lines and lines[0].startswith(b"#!")
                        and letters[:1] == "C") else 0
        q_cloc = (q_same[0] + shebang, q_same[1] - shebang, q_same[2])
        result["files"] += 1
        for peer, counts in peers.items():
            s = stats[peer]
            got = counts.get(os.path.abspath(target))
            if got is None:
                s["missing"] += 1
                kinds[peer]["left the file out"] += 1
                examples[peer]["left the file out"].append(target)
                continue
            code, comment, blank, lang = got
            names = lang if isinstance(lang, set) else {lang}
            if not names & PEER_NAMES.get(lang_id, {}).get(peer, set()):
                s["other"] += 1
                kinds[peer]["took it for " + "+".join(sorted(names))] += 1
                examples[peer]["took it for " + "+".join(sorted(names))].append(target)
                continue
            if code + comment + blank != len(lines):
                s["split"] += 1
                kind = "counts other lines than the file has"
                kinds[peer][kind] += 1
                examples[peer][kind].append(target)
                continue
            s["compared"] += 1
            s["code"] += code == q[0]
            s["comment"] += comment == q[1]
            s["blank"] += blank == q[2]
            s["all"] += (code, comment, blank) == q
            same = (code, comment, blank) == (q_cloc if peer == "cloc" else q_same)
            s["same"] += same
            if same:
                continue
            if peer == "ohcount":
                theirs = ohcount_lines(target)
                if len(theirs) != len(lines):
                    kind = "annotates other lines than the file has"
                    kinds[peer][kind] += 1
                    examples[peer][kind].append(target)
                    continue
                seen = set()
                for n, (mine, other) in enumerate(zip(letters, theirs)):
                    mine_name = "blank" if white[n] else letter(mine)
                    if mine_name != other:
                        kind = f"Quorvix {letter(mine)}, ohcount {other}"
                        kinds[peer][kind] += 1
                        if len(examples[peer][kind]) < 12 and kind not in seen:
                            seen.add(kind)
                            text = lines[n][:100].decode(errors="replace")
                            examples[peer][kind].append(f"{target}:{n + 1}: {text}")
            else:
                d = (code - q_cloc[0], comment - q_cloc[1], blank - q_cloc[2])
                cloc_todo.append((target, f"({d[0]:+d} code, {d[1]:+d} comment, {d[2]:+d} blank)"))
                shebangs[target] = shebang
    if cloc_todo:
        lines_of = {t: file_lines(open(t, "rb").read()) for t, _ in cloc_todo}
        per_line = cloc_lines([t for t, _ in cloc_todo], lines_of)
        for target, delta in cloc_todo:
            theirs = per_line.get(target)
            if theirs is None:
                kinds["cloc"]["kept no stripped copy " + delta] += 1
                continue
            letters = classes[target]
            lines = lines_of[target]
            seen = set()
            for n, (mine, other) in enumerate(zip(letters, theirs)):
                white = not lines[n].strip(WHITE)
                mine_name = "blank" if white else letter(mine)
                if n == 0 and shebangs.get(target):
                    mine_name = "code"
                if mine_name != other:
                    kind = f"Quorvix {letter(mine)}, cloc {other}"
                    kinds["cloc"][kind] += 1
                    if len(examples["cloc"][kind]) < 12 and kind not in seen:
                        text = lines[n][:100].decode(errors="replace")
                        examples["cloc"][kind].append(f"{target}:{n + 1}: {text}")
                    seen.add(kind)
            if not seen:  # no line shows it: a blank line cloc counts as code or comment
                kind = "the lines agree but the counts do not"
                kinds["cloc"][kind] += 1
                examples["cloc"][kind].append(f"{target} {delta}")
    result["peer"] = stats
    details.write(f"== {lang_id}: {result['files']} files\n")
    for peer in peers:
        for kind, n in kinds[peer].most_common():
            unit = "lines" if kind.startswith("Quorvix") else "files"
            details.write(f"  {peer}: {kind}: {n} {unit}\n")
            for example in examples[peer][kind][:12]:
                details.write(f"      {example}\n")
    return result


def pct(n, d):
    return f"{100.0 * n / d:5.1f}" if d else "    -"


def main():
    args = parse_args()
    start = time.monotonic()
    languages = table_languages(args.cli)
    args.scratch = os.path.abspath(args.scratch)
    if args.keep and os.path.exists(os.path.join(args.scratch, "sources.tsv")):
        chosen = read_sources(args)
    else:
        if os.path.exists(args.scratch):
            marker = os.path.join(args.scratch, "sources.tsv")
            if os.listdir(args.scratch) and not os.path.exists(marker):
                sys.exit(f"languages-compare: {args.scratch} holds files of its own; give an "
                         "empty or new folder, or one this script filled before")
            subprocess.run(["rm", "-rf", "--one-file-system", args.scratch], check=True)
        os.makedirs(args.scratch)
        chosen = gather(args, languages)
    gathered = time.monotonic()
    folders = [os.path.join(args.scratch, lang_id) for lang_id in chosen if chosen[lang_id]]
    cloc = cloc_counts(args, folders)
    ohc = ohcount_counts(folders)
    peers_done = time.monotonic()
    header = (f"{'language':<14} {'files':>5} |  cloc: {'code':>5} {'comm':>5} {'blank':>5} "
              f"{'all':>5} {'rules':>5} {'other':>5} | ohcount: {'code':>5} {'comm':>5} "
              f"{'blank':>5} {'all':>5} {'rules':>5} {'other':>5}")
    print(header)
    print("-" * len(header))
    with open(os.path.join(args.scratch, "details.txt"), "w") as details:
        for lang_id in SOURCES:
            if not chosen.get(lang_id):
                continue
            r = compare_language(args, lang_id, chosen[lang_id], cloc, ohc, details)
            cells = []
            for peer in ("cloc", "ohcount"):
                s = r["peer"][peer]
                d = s["compared"]
                other = s["other"] + s["split"] + s["missing"]
                cells.append(f"{pct(s['code'], d)} {pct(s['comment'], d)} {pct(s['blank'], d)} "
                             f"{pct(s['all'], d)} {pct(s['same'], d)} {other:>5}")
            print(f"{lang_id:<14} {r['files']:>5} |        {cells[0]} |          {cells[1]}")
    end = time.monotonic()
    print(f"\nshares in percent of the files compared with each peer; 'all': code, comment and "
          f"blank all equal;\n'rules': the same once the definitions that differ are set aside "
          f"(white-space lines in comments and strings\nare blank to both peers; cloc counts a "
          f"#! line as code in some languages);\n'other': files the peer took for another "
          f"language, counted as other lines than the file has, or left out.")
    print(f"details: {os.path.join(args.scratch, 'details.txt')}")
    print(f"time: gathering {gathered - start:.0f} s, cloc and ohcount "
          f"{peers_done - gathered:.0f} s, Quorvix and the comparison {end - peers_done:.0f} s")


if __name__ == "__main__":
    main()
