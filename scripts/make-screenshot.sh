#!/usr/bin/env bash
# Remakes docs/screenshot.png and docs/screenshot-en.png: the main window
# with a few measured rows, Japanese and English, drawn on the offscreen
# platform (no display needed); docs/languages.png and
# docs/languages-en.png, the language list dialog in both languages;
# docs/diff.png and docs/diff-en.png, the comparison window; and
# docs/history.png and docs/history-en.png, the history chart of a git
# repository (HISTORY_REPO, by default this project's own) in both.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build-targets.sh" quorvix-screenshot
mkdir -p "$here/docs"
"$here/build/tools/quorvix-screenshot" "$here/docs/screenshot.png" 2>/dev/null
echo "wrote docs/screenshot.png"
"$here/build/tools/quorvix-screenshot" --english "$here/docs/screenshot-en.png" 2>/dev/null
echo "wrote docs/screenshot-en.png"
"$here/build/tools/quorvix-screenshot" --languages "$here/docs/languages.png" 2>/dev/null
echo "wrote docs/languages.png"
"$here/build/tools/quorvix-screenshot" --languages --english "$here/docs/languages-en.png" 2>/dev/null
echo "wrote docs/languages-en.png"
"$here/build/tools/quorvix-screenshot" --diff "$here/docs/diff.png" 2>/dev/null
echo "wrote docs/diff.png"
"$here/build/tools/quorvix-screenshot" --diff --english "$here/docs/diff-en.png" 2>/dev/null
echo "wrote docs/diff-en.png"
repo="${HISTORY_REPO:-$here}"
"$here/build/tools/quorvix-screenshot" --history "$repo" "$here/docs/history.png" 2>/dev/null
echo "wrote docs/history.png"
"$here/build/tools/quorvix-screenshot" --history "$repo" --english "$here/docs/history-en.png" 2>/dev/null
echo "wrote docs/history-en.png"
