// The program's Japanese user-interface font. Its texts name "ＭＳ Ｐゴシック"
// (the list, the dialogs); on Linux the IPA Gothic fonts stand in for it
// through Qt's font substitution, so Japanese renders on a fresh machine.
#pragma once

#include <QString>

namespace quorvix {

// The family the program's windows ask for.
QString UiFontFamily();

// Makes "ＭＳ Ｐゴシック" and "MS PGothic" resolve to "IPAPGothic", then
// "IPAGothic"; "ＭＳ ゴシック" and "MS Gothic" to "IPAGothic", then
// "IPAPGothic". Call once at start-up, before the first window is made;
// calling it again changes nothing. Never fails: a missing IPA font leaves
// Qt's own fallback in place.
void InstallFontSubstitutions();

}  // namespace quorvix
