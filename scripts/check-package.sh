#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB in the build folder), unpacks it into
# a scratch root and checks what a user gets from `apt install ./quorvix_*.deb`:
# the package fields and run-time dependencies, both programs (every shared
# library found, quorvix-cli runs and measures), the desktop entry, the manual
# pages, the icons in the hicolor layout, the copyright file, and lintian's
# verdict (its errors fail the check). Any failure ends the script with
# a non-zero status and a line saying what is wrong.
#
# Usage: scripts/check-package.sh [BUILD_DIR]   (default: build, as ./test.sh)
# A new BUILD_DIR is configured for Release without tests and benchmarks.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build}")"

fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}
ok() { echo "check-package: ok: $*"; }

"$here/scripts/install-deps.sh"
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate man ldd od gzip lintian; do
  command -v "$tool" >/dev/null || fail "'$tool' is not installed (see scripts/install-deps.sh)"
done

# --- build the package -------------------------------------------------------
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" >/dev/null || fail "cmake could not configure $build"
else
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVIX_BUILD_TESTS=OFF -DQUORVIX_BUILD_BENCH=OFF >/dev/null ||
    fail "cmake could not configure $build"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
# cpack installs what is built; it builds nothing itself.
cmake --build "$build" --target quorvix quorvix-cli quorvix_gzipped_docs >/dev/null ||
  fail "the programs do not build in $build (run: cmake --build $build)"
arch=$(dpkg --print-architecture)
deb="$build/quorvix_${version}_${arch}.deb"
rm -f "$deb"
log="$build/check-package-cpack.log"
if ! (cd "$build" && cpack -G DEB) >"$log" 2>&1; then
  cat "$log" >&2
  fail "cpack -G DEB failed in $build (output above, also in $log)"
fi
[ -f "$deb" ] || fail "cpack did not make $deb (its output: $log)"
ok "built $deb"

# --- package fields ------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvix ] || fail "Package is '$(field Package)', not quorvix"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = devel ] || fail "Section is '$(field Section)', not devel"
[ "$(field Maintainer)" = "Quorvix developers <dev@quorvix.example>" ] ||
  fail "Maintainer is '$(field Maintainer)'"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the Description has no long description"
depends=$(field Depends)
echo "check-package: Depends: $depends"
# The package names of Depends, one a line, without versions or alternatives.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | sed '/^$/d')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
  qt6-qpa-plugins fonts-noto-cjk fonts-ipafont-gothic qt6-translations-l10n; do
  grep -qxF "$needed" <<<"$depends_names" || fail "Depends lacks $needed"
done
ok "fields: Package quorvix, Version $version, Section devel, Maintainer, Depends"

# --- unpack ----------------------------------------------------------------------
root=$(mktemp -d "${TMPDIR:-/tmp}/quorvix-check.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack $deb"
usr="$root/usr"

# --- the programs ------------------------------------------------------------------
for program in quorvix quorvix-cli; do
  [ -x "$usr/bin/$program" ] || fail "usr/bin/$program is missing or not executable"
  missing=$(ldd "$usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "usr/bin/$program needs libraries that are not installed: $missing"
done
extra=$(find "$usr/bin" -mindepth 1 ! -name quorvix ! -name quorvix-cli)
[ -z "$extra" ] || fail "usr/bin holds more than the two programs: $extra"
ok "usr/bin/quorvix and usr/bin/quorvix-cli, every shared library found"

# The CLI runs with a settings folder of its own, so the user's settings play
# no part (the CLI only reads them anyway).
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
reported=$("$usr/bin/quorvix-cli" --version) || fail "quorvix-cli --version exited with status $?"
[ "$reported" = "quorvix-cli $version" ] ||
  fail "quorvix-cli --version says '$reported', not 'quorvix-cli $version'"
printf 'int main() {\n  // one comment\n  return 0;\n}\n' >"$root/sample.c"
csv=$("$usr/bin/quorvix-cli" --mode c --ext c, --format csv "$root/sample.c") ||
  fail "quorvix-cli could not measure a small C file (status $?)"
[ "$(printf '%s\n' "$csv" | grep -c "sample.c,")" -eq 1 ] ||
  fail "quorvix-cli printed no row for a small C file: $csv"
ok "quorvix-cli --version: $reported; it measures a file"

# --- desktop entry -------------------------------------------------------------------
desktop="$usr/share/applications/quorvix.desktop"
[ -f "$desktop" ] || fail "usr/share/applications/quorvix.desktop is missing"
complaints=$(desktop-file-validate "$desktop" 2>&1) ||
  fail "desktop-file-validate rejects quorvix.desktop: $complaints"
[ -z "$complaints" ] || fail "desktop-file-validate warns about quorvix.desktop: $complaints"
for line in 'Exec=quorvix %F' 'Icon=quorvix' 'Terminal=false' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "quorvix.desktop lacks the line '$line'"
done
grep -qE '^Categories=(.*;)?Development;' "$desktop" || fail "quorvix.desktop is not in Development"
grep -q '^Comment=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" ||
  fail "quorvix.desktop lacks Comment= or Comment[ja]="
ok "usr/share/applications/quorvix.desktop passes desktop-file-validate"

# --- manual pages ----------------------------------------------------------------------
for page in quorvix quorvix-cli; do
  file="$usr/share/man/man1/$page.1.gz"
  [ -f "$file" ] || fail "usr/share/man/man1/$page.1.gz is missing"
  gzip -t "$file" || fail "usr/share/man/man1/$page.1.gz is not a gzip file"
  # Rendered as man does, with every warning it knows; stderr holds only them.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
    fail "man -l could not render $page.1: $warnings"
  [ -z "$warnings" ] || fail "man -l warns about $page.1: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" >"$root/$page.txt" 2>/dev/null ||
    fail "man -l could not render $page.1"
  grep -q "^NAME" "$root/$page.txt" || fail "$page.1 renders without a NAME section"
done
ok "usr/share/man/man1/quorvix.1.gz and quorvix-cli.1.gz render without warnings"

# --- icons -------------------------------------------------------------------------------
icons="$usr/share/icons/hicolor"
# The width and height of a PNG, from its IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
for side in 16 22 24 32 48 64 128 256; do
  png="$icons/${side}x${side}/apps/quorvix.png"
  [ -f "$png" ] || fail "icon usr/share/icons/hicolor/${side}x${side}/apps/quorvix.png is missing"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "${side}x${side}/apps/quorvix.png is not a PNG file"
  [ "$(png_size "$png")" = "${side}x${side}" ] ||
    fail "${side}x${side}/apps/quorvix.png is $(png_size "$png") pixels"
done
svg="$icons/scalable/apps/quorvix.svg"
[ -f "$svg" ] || fail "icon usr/share/icons/hicolor/scalable/apps/quorvix.svg is missing"
grep -q '<svg' "$svg" || fail "scalable/apps/quorvix.svg is not an SVG file"
ok "icons: hicolor 16, 22, 24, 32, 48, 64, 128, 256 and scalable"

# --- documentation and shell completions ------------------------------------------------
for doc in README.md.gz list-file-format.md.gz languages.md.gz; do
  gzip -t "$usr/share/doc/quorvix/$doc" 2>/dev/null || fail "usr/share/doc/quorvix/$doc is missing"
done
for completion in bash-completion/completions/quorvix-cli zsh/vendor-completions/_quorvix-cli \
  fish/vendor_completions.d/quorvix-cli.fish; do
  grep -q 'no-saved-settings' "$usr/share/$completion" 2>/dev/null ||
    fail "usr/share/$completion is missing"
done
ok "README, list-file format and languages in usr/share/doc/quorvix; bash, zsh and fish completions"

# --- copyright and lintian ---------------------------------------------------------------
[ -f "$usr/share/doc/quorvix/copyright" ] || fail "usr/share/doc/quorvix/copyright is missing"
grep -q '^License: Expat$' "$usr/share/doc/quorvix/copyright" ||
  fail "usr/share/doc/quorvix/copyright does not give the MIT (Expat) licence"
# Every complaint is shown; errors fail the check.
lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$lint" ] || printf '%s\n' "$lint" | sed 's/^/check-package: lintian: /'
if grep -q '^E: ' <<<"$lint"; then fail "lintian reports errors on $(basename "$deb")"; fi
ok "copyright file; lintian reports no error"

echo "check-package: all checks passed for $(basename "$deb")"
