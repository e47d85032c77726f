#!/usr/bin/env bash
# Builds the core and command-line tests with ThreadSanitizer (clang) and
# runs them: the measuring threads' hand-off, the walks and the command line.
# The window's tests are left out (Qt's libraries are not instrumented).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIX_TSAN=ON -DQUORVIX_WERROR=ON -DQUORVIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target core_tests cli_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/core/core_tests --gtest_brief=1
build-tsan/tests/cli/cli_tests --gtest_brief=1
