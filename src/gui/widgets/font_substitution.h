// The program's Japanese user-interface font. Its texts name "ＭＳ Ｐゴシック"
// (the list, the dialogs, the printout); on Linux Noto Sans CJK JP stands in
// for it through Qt's font substitution, the IPA Gothic fonts where Noto is
// missing, so Japanese renders on a fresh machine. (At the list's size the
// IPA fonts draw a period much like a comma: "38.5" reads as "38,5".)
#pragma once

#include <QString>

namespace quorvix {

// The family the program's windows ask for.
QString UiFontFamily();

// Makes "ＭＳ Ｐゴシック" and "MS PGothic" resolve to "Noto Sans CJK JP", then
// "IPAPGothic", then "IPAGothic"; "ＭＳ ゴシック" and "MS Gothic" to
// "IPAGothic", then "IPAPGothic". Call once at start-up, before the first
// window is made; calling it again changes nothing. Never fails: missing
// fonts leave Qt's own fallback in place.
void InstallFontSubstitutions();

}  // namespace quorvix
