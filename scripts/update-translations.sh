#!/usr/bin/env bash
# Brings translations/quorvix_en.ts up to date with the program's texts:
# every Japanese source text marked in src/gui, src/platform and src/cli (tr(),
# UiText(), QT_TRANSLATE_NOOP) gets an entry, new ones unfinished; texts no
# longer in the sources are dropped. Translate the new entries (by hand, or
# with Qt Linguist), then build: the .qm is compiled at build time and
# embedded in the program.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
"$lupdate" -silent -locations none -no-obsolete -source-language ja_JP -target-language en \
  src/gui src/platform src/cli -ts translations/quorvix_en.ts
grep -c 'type="unfinished"' translations/quorvix_en.ts | sed 's/^/unfinished entries: /' || true
