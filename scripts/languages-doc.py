#!/usr/bin/env python3
"""Writes the language list of doc/languages.md from the syntax table.

    scripts/languages-doc.py [QUORVIX-CLI]   (default build/src/cli/quorvix-cli)

Replaces what stands between the lines `<!-- languages:begin -->` and
`<!-- languages:end -->` in doc/languages.md with one list item per language,
read from `quorvix-cli --languages all --list-languages --format json`, so
the document says what the table says. Exits with 1, the file untouched,
when the markers are missing or the program fails.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(HERE, "doc", "languages.md")
BEGIN, END = "<!-- languages:begin -->", "<!-- languages:end -->"


def code(text):
    """Text as a Markdown code span, whatever backticks it holds."""
    fence = "``" if "`" in text else "`"
    pad = " " if text.startswith("`") or text.endswith("`") else ""
    return f"{fence}{pad}{text}{pad}{fence}"


def entry(lang):
    """One list item: the files, the forms and what is not known."""
    files = [f".{e}" for e in lang["extensions"]] + lang["fileNames"]
    strings = [f for f in lang["strings"] if not f.startswith("outside strings")]
    escapes = [f for f in lang["strings"] if f.startswith("outside strings")]
    parts = [f"files {' '.join(code(f) for f in files) or 'none'}"]
    if lang["interpreters"]:
        parts.append(f"`#!` {' '.join(code(i) for i in lang['interpreters'])}")
    parts.append(f"comments {', '.join(code(c) for c in lang['comments']) or 'none'}")
    parts.append(f"strings {', '.join(code(s) for s in strings) or 'none'}")
    parts.extend(escapes)
    parts.append(f"not known: {lang['unsupported'] or '-'}")
    return f"- **{lang['name']}** (`{lang['id']}`): " + "; ".join(parts) + "."


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "build/src/cli/quorvix-cli")
    out = subprocess.run([cli, "--no-saved-settings", "--languages", "all", "--list-languages",
                          "--format", "json"], capture_output=True)
    if out.returncode != 0:
        sys.exit(f"languages-doc: {cli} failed: {out.stderr.decode(errors='replace')}")
    languages = json.loads(out.stdout)["languages"]
    text = open(DOC, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        sys.exit(f"languages-doc: {DOC} lacks the lines {BEGIN} and {END}")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    body = "\n".join(entry(lang) for lang in languages)
    with open(DOC + ".tmp", "w", encoding="utf-8") as f:
        f.write(f"{head}{BEGIN}\n\n{body}\n\n{END}{tail}")
    os.replace(DOC + ".tmp", DOC)


if __name__ == "__main__":
    main()
