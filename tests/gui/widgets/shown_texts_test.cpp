// Every core text the window shows has its English: the list in
// shown_texts.cpp equals the core's texts, and the translation covers it.
#include "gui/widgets/shown_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame/ext_setting_model.h"
#include "core/frame/persisted_settings.h"
#include "core/history/history_columns.h"
#include "core/list/column_table.h"
#include "core/list/totals.h"
#include "core/project/workspace.h"
#include "platform/ui_language.h"

namespace quorvix {
namespace {

TEST(ShownTextsTest, EveryShownCoreTextIsTranslatedAndStoredTextsStayJapanese) {
  std::vector<std::string_view> texts = {kFirstRunMessage, kDuplicateMessage, kEmptyListMessage,
                                         kWorkspaceAccessMessage};
  for (const ColumnInfo& column : kColumns) texts.push_back(column.title);
  for (const HistoryColumn& column : kHistoryColumns) texts.push_back(column.title);
  for (std::string_view label : kTotalsLabels) texts.push_back(label);
  {
    platform::Translations english(platform::UiLanguage::kEnglish);
    for (std::string_view text : texts) {
      const QString shown = ShownCoreText(text);
      EXPECT_NE(shown.toStdString(), std::string(text)) << "no English for " << text;
      EXPECT_FALSE(shown.isEmpty()) << text;
    }
    EXPECT_EQ(ShownColumnTitle(0), "File name");
    Totals totals;
    totals.AddRow("10", "6", "3");
    EXPECT_EQ(ShownTotalsText(totals),
              "Files total = 1\n\rAll lines total = 10\n\rCode lines total = 6\n\r"
              "Comment lines total = 3\n\r");
    // What is exported keeps the core's Japanese.
    EXPECT_EQ(TotalsText(totals).rfind("ファイル数 計 = 1\n\r", 0), 0u);
  }
  // Without the English translation the Japanese source texts show.
  EXPECT_EQ(ShownColumnTitle(0), QStringLiteral("ファイル名"));
}

}  // namespace
}  // namespace quorvix
