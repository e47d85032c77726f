#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -L core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON  # warnings are errors in CI
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVIX_WERROR=$werror >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
