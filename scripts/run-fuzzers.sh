#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds
# (default 30) on a scratch copy of its seed corpus. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DQUORVIX_FUZZ=ON \
      -DQUORVIX_BUILD_TESTS=OFF -DQUORVIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
found=0
for target in build-fuzz/fuzz/*/*_fuzzer; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="fuzz/$(basename "$(dirname "$target")")/corpus"
  mkdir -p "$scratch/$name"
  [ -d "$seeds" ] && cp -r "$seeds/." "$scratch/$name/"
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$scratch/" "$scratch/$name" 2>"$scratch/$name.log"; then
    tail -n 40 "$scratch/$name.log"
    found=1
  else
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$scratch/$name.log" | tail -n 1 || true
  fi
done
if [ "$found" -ne 0 ]; then
  echo "run-fuzzers: a fuzzer found a fault" >&2
  exit 1
fi
echo "run-fuzzers: no findings"
