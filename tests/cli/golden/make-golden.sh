#!/usr/bin/env bash
# Prints the expected bytes of languages_off_test with the quorvix-cli given
# (the build from before the other languages): run N's standard output,
# standard error and exit status into runN.out, runN.err, runN.status.
# Usage: tests/cli/golden/make-golden.sh OLD-QUORVIX-CLI [CLI-TESTS-BINARY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1")
tests=${2:-$here/../../../build/tests/cli/cli_tests}
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
QUORVIX_GOLDEN_FIXTURE=$fixture "$tests" --gtest_filter='LanguagesOffTest.*' >/dev/null
cd "$fixture"
n=0
while read -r -a args; do
  set +e
  TZ=UTC HOME=$fixture "$old" "${args[@]}" >"$here/run$n.out" 2>"$here/run$n.err"
  echo $? >"$here/run$n.status"
  set -e
  n=$((n + 1))
done < runs.txt
echo "make-golden: $n runs"
