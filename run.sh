#!/usr/bin/env bash
# Installs what is missing, builds (Release) and measures the given paths
# (the current folder when none is given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" >/dev/null

[ $# -gt 0 ] || set -- .
echo "run.sh: the Quorvix window is not built yet; measuring with quorvix-cli instead." >&2
exec "$here/build/src/cli/quorvix-cli" "$@"
