/*
 * Turns comparison results into the texts of a 21-column row, and those into CSV lines. The
 * functions address columns by number, so their indexes and the order of kDiffColumns have to
 * change together. Rows, totals and header share one array type, which lets DiffCsvLine write all
 * three.
 */
#include "core/diff/diff_columns.h"

#include "core/list/row_text.h"
#include "core/listfile/csv_export.h"

namespace quorvix {

const std::array<DiffColumn, kDiffColumnCount> kDiffColumns = {{
    {"ファイル名", 300, false},  {"状態", 50, false},         {"有効 追加", 70, true},
    {"有効 変更", 70, true},     {"有効 削除", 70, true},     {"有効 同一", 70, true},
    {"コメント 追加", 90, true}, {"コメント 変更", 90, true}, {"コメント 削除", 90, true},
    {"コメント 同一", 90, true}, {"空行 追加", 70, true},     {"空行 変更", 70, true},
    {"空行 削除", 70, true},     {"空行 同一", 70, true},     {"再分類", 60, true},
    {"旧 A", 60, true},          {"旧 B", 60, true},          {"旧 C", 60, true},
    {"新 A", 60, true},          {"新 B", 60, true},          {"新 C", 60, true},
}};

std::string_view DiffStatusText(DiffStatus status) {
  switch (status) {
    case DiffStatus::kAdded:
      return "新規";
    case DiffStatus::kDeleted:
      return "削除";
    case DiffStatus::kChanged:
      return "変更";
    case DiffStatus::kUnchanged:
      return "同一";
    case DiffStatus::kRenamed:
      return "移動";
  }
  return "";
}

std::string DiffPathText(const DiffRow& row) {
  if (row.oldPath.empty()) return row.path;
  std::string text = row.oldPath;
  text.append(" → ").append(row.path);
  return text;
}

namespace {

void PutCounts(const DiffCounts& counts, DiffRowTexts* texts) {
  size_t column = 2;
  for (LineClass k : {LineClass::kEffective, LineClass::kComment, LineClass::kBlank}) {
    const ClassDelta& d = counts[k];
    (*texts)[column++] = CountText(d.added);
    (*texts)[column++] = CountText(d.changed);
    (*texts)[column++] = CountText(d.deleted);
    (*texts)[column++] = CountText(d.unchanged);
  }
  (*texts)[14] = CountText(counts.reclassified);
}

}  // namespace

DiffRowTexts MakeDiffRowTexts(const DiffRow& row) {
  DiffRowTexts texts;
  texts[0] = DiffPathText(row);
  texts[1] = std::string(DiffStatusText(row.status));
  PutCounts(row.counts, &texts);
  // Without this side its three cells stay empty, which tells a missing file from one that counts
  // 0.
  if (row.hasOld) {
    texts[15] = CountText(row.oldCounts.nAll);
    texts[16] = CountText(row.oldCounts.nEffective);
    texts[17] = CountText(row.oldCounts.nComment);
  }
  if (row.hasNew) {
    texts[18] = CountText(row.newCounts.nAll);
    texts[19] = CountText(row.newCounts.nEffective);
    texts[20] = CountText(row.newCounts.nComment);
  }
  return texts;
}

DiffRowTexts MakeDiffTotalsTexts(const DiffTotals& totals) {
  DiffRowTexts texts;
  texts[0] = "ファイル数 計 = " + CountText(totals.files);
  PutCounts(totals.counts, &texts);
  return texts;
}

std::string DiffCsvLine(const DiffRowTexts& texts) {
  std::string line;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Commas go between fields only, and empty cells keep their place: 21 texts give 20
    // separators.
    if (i > 0) line.push_back(',');
    AppendCsvField(texts[i], &line);
  }
  return line;
}

std::string DiffCsvHeaderLine() {
  DiffRowTexts titles;
  // Titles pass through the same array and quoting as the data, so header and rows line up column
  // by column.
  for (size_t i = 0; i < kDiffColumnCount; ++i) titles[i] = std::string(kDiffColumns[i].title);
  return DiffCsvLine(titles);
}

}  // namespace quorvix
