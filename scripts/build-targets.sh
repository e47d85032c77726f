#!/usr/bin/env bash
# Builds the named targets in the default build folder (build/), installing
# what is missing and configuring a Release build first when the folder is
# new; an existing folder keeps its settings. Used by the make-* scripts.
# Usage: scripts/build-targets.sh TARGET...
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$here/build" --target "$@" >/dev/null
