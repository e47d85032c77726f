#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the Quorvix window
# with the given paths. Without a display it says so and prints the same
# measurement with quorvix-cli (the current folder when no path is given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" >/dev/null

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/src/gui/app/quorvix" "$@"
fi
[ $# -gt 0 ] || set -- .
echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); measuring with quorvix-cli instead." >&2
exec "$here/build/src/cli/quorvix-cli" "$@"
