#!/usr/bin/env bash
# Remakes docs/screenshot.png: the main window with a few measured rows,
# drawn on the offscreen platform (no display needed).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build-targets.sh" quorvix-screenshot
mkdir -p "$here/docs"
"$here/build/tools/quorvix-screenshot" "$here/docs/screenshot.png" 2>/dev/null
echo "wrote docs/screenshot.png"
