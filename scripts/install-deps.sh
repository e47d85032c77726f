#!/usr/bin/env bash
# Installs the Debian packages Quorvix needs to build, test and run.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # Qt 6: Core, Gui, Widgets, PrintSupport, Test, and the moc/rcc tools
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # git: revisions, ignore rules and line diffs; zlib to check loose objects
  libgit2-dev zlib1g-dev
  # the lock keys' states from the X server (XKB)
  libxcb-xkb-dev
  # the Japanese interface fonts (Noto Sans CJK JP, IPA Gothic where Noto is
  # missing); Qt's own translations; the translation tools (lupdate, lrelease
  # and their CMake support)
  fonts-noto-cjk fonts-ipafont-gothic qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  # tests and benchmarks (strace: system-call counts beside the times)
  libgtest-dev libgmock-dev libbenchmark-dev strace time bc
  # the command line's tests: a JSON parser, and git to list a tree's files
  nlohmann-json3-dev git
  # sanitizer and fuzzer builds
  clang libclang-rt-dev
  # packaging: the icon renderer's SVG output, the .deb's dependency scan, and
  # the package check (desktop entry validator, man page rendering)
  qt6-svg-dev dpkg-dev desktop-file-utils man-db groff-base lintian
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
