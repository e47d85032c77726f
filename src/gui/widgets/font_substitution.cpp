/*
 * Registers the replacement families under both the Japanese and the Latin name of each font,
 * since a text may ask for either.
 */
#include "gui/widgets/font_substitution.h"

#include <QFont>
#include <QStringList>

namespace quorvix {

QString UiFontFamily() { return QStringLiteral("ＭＳ Ｐゴシック"); }

void InstallFontSubstitutions() {
  const QStringList proportional = {QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
  const QStringList fixed = {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
  for (const QString& family : {UiFontFamily(), QStringLiteral("MS PGothic")}) {
    // insertSubstitutions() appends to what is registered, so clearing first leaves exactly this
    // list, in this order.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, proportional);
  }
  for (const QString& family : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")}) {
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, fixed);
  }
}

}  // namespace quorvix
