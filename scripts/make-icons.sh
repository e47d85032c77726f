#!/usr/bin/env bash
# Remakes the application icons under res/icons/hicolor from the drawing the
# program itself uses (PaintAppIcon), on the offscreen platform (no display
# needed). Needs Qt SVG (qt6-svg-dev, installed by scripts/install-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build-targets.sh" quorvix-render-icons
"$here/build/tools/quorvix-render-icons" "$here/res/icons/hicolor"
echo "wrote res/icons/hicolor"
