#!/usr/bin/env bash
# Remakes the application icons under res/icons/hicolor from the drawing the
# program itself uses (PaintAppIcon), on the offscreen platform (no display
# needed). Usage: scripts/make-icons.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/install-deps.sh"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quorvix-render-icons >/dev/null
"$build/tools/quorvix-render-icons" "$here/res/icons/hicolor"
echo "wrote res/icons/hicolor"
