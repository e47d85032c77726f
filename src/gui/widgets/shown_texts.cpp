/*
 * Turns the core's Japanese texts into what the interface shows by passing them through
 * platform::UiText. Titles are picked by column number, other texts are passed in directly, and
 * the totals are assembled by the core from labels translated here. The table of texts marks them
 * for translation and is never read by these functions, so a text added to the core needs its own
 * entry there.
 */
#include "gui/widgets/shown_texts.h"

#include <array>
#include <string>

#include "core/list/column_table.h"
#include "platform/ui_text.h"

namespace quorvix {

namespace {

// The core's texts that the window shows, for the translation tools; each
// must equal the core's text exactly (a test holds them to it).
[[maybe_unused]] constexpr const char* kCoreTexts[] = {
    // column titles (column_table.h)
    QT_TRANSLATE_NOOP("Quorvix", "ファイル名"),
    QT_TRANSLATE_NOOP("Quorvix", "ファイルサイズ"),
    QT_TRANSLATE_NOOP("Quorvix", "タイムスタンプ"),
    QT_TRANSLATE_NOOP("Quorvix", "全ステップ数=A"),
    QT_TRANSLATE_NOOP("Quorvix", "有効ステップ数=B"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント行数=C"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント含有率(%)=C÷B"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント含有率(%)=C÷A"),
    // the comparison list's column titles (diff_columns.h)
    QT_TRANSLATE_NOOP("Quorvix", "状態"),
    QT_TRANSLATE_NOOP("Quorvix", "有効 追加"),
    QT_TRANSLATE_NOOP("Quorvix", "有効 変更"),
    QT_TRANSLATE_NOOP("Quorvix", "有効 削除"),
    QT_TRANSLATE_NOOP("Quorvix", "有効 同一"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント 追加"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント 変更"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント 削除"),
    QT_TRANSLATE_NOOP("Quorvix", "コメント 同一"),
    QT_TRANSLATE_NOOP("Quorvix", "空行 追加"),
    QT_TRANSLATE_NOOP("Quorvix", "空行 変更"),
    QT_TRANSLATE_NOOP("Quorvix", "空行 削除"),
    QT_TRANSLATE_NOOP("Quorvix", "空行 同一"),
    QT_TRANSLATE_NOOP("Quorvix", "再分類"),
    QT_TRANSLATE_NOOP("Quorvix", "旧 A"),
    QT_TRANSLATE_NOOP("Quorvix", "旧 B"),
    QT_TRANSLATE_NOOP("Quorvix", "旧 C"),
    QT_TRANSLATE_NOOP("Quorvix", "新 A"),
    QT_TRANSLATE_NOOP("Quorvix", "新 B"),
    QT_TRANSLATE_NOOP("Quorvix", "新 C"),
    // the history's column titles (history_columns.h)
    QT_TRANSLATE_NOOP("Quorvix", "コミット"),
    QT_TRANSLATE_NOOP("Quorvix", "日時"),
    QT_TRANSLATE_NOOP("Quorvix", "件名"),
    QT_TRANSLATE_NOOP("Quorvix", "タグ"),
    QT_TRANSLATE_NOOP("Quorvix", "ファイル数"),
    QT_TRANSLATE_NOOP("Quorvix", "空行数"),
    // the comparison's statuses (diff_columns.h)
    QT_TRANSLATE_NOOP("Quorvix", "新規"),
    QT_TRANSLATE_NOOP("Quorvix", "削除"),
    QT_TRANSLATE_NOOP("Quorvix", "変更"),
    QT_TRANSLATE_NOOP("Quorvix", "同一"),
    QT_TRANSLATE_NOOP("Quorvix", "移動"),
    // totals labels (totals.h)
    QT_TRANSLATE_NOOP("Quorvix", "ファイル数 計 = "),
    QT_TRANSLATE_NOOP("Quorvix", "全ステップ数 計 = "),
    QT_TRANSLATE_NOOP("Quorvix", "有効ステップ数 計 = "),
    QT_TRANSLATE_NOOP("Quorvix", "コメント行数 計 = "),
    // messages (persisted_settings.h, ext_setting_model.h, workspace.h)
    QT_TRANSLATE_NOOP("Quorvix", "計測対象ファイルの拡張子を指定してください。"),
    QT_TRANSLATE_NOOP("Quorvix", "同一拡張子は追加できません。"),
    QT_TRANSLATE_NOOP("Quorvix", "登録数１件以上必要です。"),
    QT_TRANSLATE_NOOP("Quorvix", "プロジェクトワークスペースにアクセスできません。"),
};

}  // namespace

QString ShownColumnTitle(size_t column) {
  // Guards the kColumns access below; a number past the last column gives an empty title.
  if (column >= kColumnCount) return {};
  return ShownCoreText(kColumns[column].title);
}

// The Japanese text itself is what gets looked up, so it must be passed unchanged, down to the
// blanks around "=" in the totals labels.
QString ShownCoreText(std::string_view japanese) { return platform::UiText(japanese); }

// The core formats the totals and only the labels are replaced, so the layout of the text stays
// with TotalsText(). The labels go to UTF-8 for the core, and the finished text comes back to
// QString.
QString ShownTotalsText(const Totals& totals) {
  // `labels` owns the bytes that `views` points to, so it has to live until TotalsText() has
  // returned.
  std::array<std::string, 4> labels;
  std::array<std::string_view, 4> views;
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i] = ShownCoreText(kTotalsLabels[i]).toStdString();
    // The view is taken after the string has reached its final place in the array; a view of the
    // temporary would dangle.
    views[i] = labels[i];
  }
  return QString::fromStdString(TotalsText(totals, views));
}

}  // namespace quorvix
