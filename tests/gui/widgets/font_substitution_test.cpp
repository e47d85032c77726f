#include "gui/widgets/font_substitution.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>

#include "gui/widgets/dialog_units.h"
#include "gui/widgets/list_view_ex.h"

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

  // The list (rows and titles) and the dialogs are drawn in it.
  const CListViewEx list;
  EXPECT_EQ(QFontInfo(list.font()).family(), QStringLiteral("Noto Sans CJK JP"));
  EXPECT_EQ(QFontInfo(list.horizontalHeader()->font()).family(),
            QStringLiteral("Noto Sans CJK JP"));
  EXPECT_EQ(QFontInfo(DialogFont()).family(), QStringLiteral("Noto Sans CJK JP"));
}

}  // namespace
}  // namespace quorvix
