#include "gui/list/font_substitution.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace quorvix {
namespace {

// Noto Sans CJK JP first (its period is a period at the list's size), the
// IPA fonts after it.
TEST(FontSubstitutionTest, TheUiFamilyResolvesToNotoSansCjkThatHasJapaneseGlyphs) {
  InstallFontSubstitutions();
  InstallFontSubstitutions();  // twice changes nothing

  // Qt keeps substitute names in lower case.
  const QStringList proportional = {QStringLiteral("noto sans cjk jp"),
                                    QStringLiteral("ipapgothic"), QStringLiteral("ipagothic")};
  EXPECT_EQ(QFont::substitutes(UiFontFamily()), proportional);
  EXPECT_EQ(QFont::substitutes(QStringLiteral("MS PGothic")), proportional);
  EXPECT_EQ(QFont::substitutes(QStringLiteral("ＭＳ ゴシック")).value(0),
            QStringLiteral("ipagothic"));

  const QFont font(UiFontFamily(), 9);
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Noto Sans CJK JP"));
  const QFontMetrics metrics(font);
  for (QChar c : QStringLiteral("ファイル名ﾚﾃﾞｨ計測不能")) {
    EXPECT_TRUE(metrics.inFont(c)) << static_cast<int>(c.unicode());
  }
}

}  // namespace
}  // namespace quorvix
