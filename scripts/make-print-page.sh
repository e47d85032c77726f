#!/usr/bin/env bash
# Remakes docs/print-page1.png: the sample list of the screenshot printed to a
# PDF file as the window prints it (A4 landscape, 300 dpi), and page 1 of that PDF
# rendered to PNG with pdftoppm (poppler-utils), for a look at the layout.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v pdftoppm >/dev/null; then
  echo "make-print-page: installing poppler-utils (pdftoppm)"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends poppler-utils >/dev/null
fi
"$here/scripts/build-targets.sh" quorvix-screenshot
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$here/build/tools/quorvix-screenshot" --print "$scratch/list.pdf" 2>/dev/null
mkdir -p "$here/docs"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$scratch/list.pdf" "$scratch/page1"
mv "$scratch/page1.png" "$here/docs/print-page1.png"
echo "wrote docs/print-page1.png"
