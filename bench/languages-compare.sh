#!/usr/bin/env bash
# Quorvix's counts of the syntax table's languages beside cloc's and ohcount's.
#
#   bench/languages-compare.sh [SCRATCH] [-- OPTIONS for bench/languages_compare.py]
#
# Installs (quietly when present) cloc, ohcount and the Debian packages whose
# sources make the sample, builds quorvix-cli and bench/line_classes, gathers
# a sample per language into SCRATCH (default /tmp/quorvix-languages; a folder
# holding other files is refused, one this script filled before is emptied):
# at most 250 files and 3 MB a language, picked by the SHA-1 of their paths.
# Counts it with all three and prints per language the share of files whose
# code, comment and blank lines agree with each peer, exactly and once the
# definitions that differ are set aside. SCRATCH/details.txt lists every kind
# of difference left, with files and lines; doc/languages.md explains each
# kind. Options after `--`: --max-files N, --max-bytes N, --max-file N,
# --only ID,ID (some languages), --keep (count the sample already gathered).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
scratch=/tmp/quorvix-languages
if [ $# -gt 0 ] && [ "$1" != "--" ]; then scratch=$1; shift; fi
[ "${1:-}" = "--" ] && shift
case "$scratch" in
  / | /tmp | /usr* | "$HOME" | "$here" | "$here"/*)
    echo "languages-compare: refusing to use $scratch as the scratch folder (it is emptied)" >&2
    exit 2 ;;
esac

packages=(
  # the peers
  cloc ohcount
  # sources: Go (and its assembly), Rust, Java, Erlang, OCaml (with C, shell
  # and makefiles), Tcl, Ruby, Lua, Nim, Scheme, Common Lisp, VHDL, Verilog,
  # MATLAB/Octave, Fortran (numpy's f2py tests), PHP, Haskell, C++ (Boost),
  # Protocol Buffers, Less and SCSS (Bootstrap), SQL (PostgreSQL)
  golang-1.19-src rust-src openjdk-17-source erlang-src ocaml-source tcllib libruby3.1
  lua-penlight nim guile-3.0-libs cl-ppcre cl-alexandria ghdl-common iverilog octave-common
  python3-numpy php-symfony-console happy libboost1.74-dev libprotobuf-dev libjs-bootstrap
  libjs-bootstrap4 postgresql-15 gnucobol3 gnat-12 cmake-data libclojure-java
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "languages-compare: installing ${missing[*]}" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/scripts/install-deps.sh"
build="$here/build"
[ -f "$build/build.ninja" ] ||
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli line_classes >/dev/null

echo "cloc $(cloc --version), ohcount $(dpkg-query -W -f="\${Version}" ohcount)," \
  "quorvix-cli $("$build/src/cli/quorvix-cli" --version | head -n 1)"
start=$(date +%s)
python3 "$here/bench/languages_compare.py" --cli "$build/src/cli/quorvix-cli" \
  --classes "$build/bench/line_classes" --scratch "$scratch" "$@"
echo "whole run: $(($(date +%s) - start)) s"
