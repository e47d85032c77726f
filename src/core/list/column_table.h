// The column table of the result list: eight columns, numbered 1 to 8 from
// the left (index = number - 1), each with its title, default width in
// pixels and alignment; and the column-width table, the widths in use.
//
// Titles are UTF-8 here; the CSV export and the list file convert them at
// their border.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvix {

inline constexpr size_t kColumnCount = 8;

enum class ColumnAlign { kLeft, kRight };

struct ColumnInfo {
  std::string_view title;
  int32_t defaultWidth;
  ColumnAlign align;
};

// Column 1 first. What a row shows in each column: row_text.h.
inline constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
    {"ファイル名", 350, ColumnAlign::kLeft},
    {"ファイルサイズ", 90, ColumnAlign::kRight},
    {"タイムスタンプ", 110, ColumnAlign::kRight},
    {"全ステップ数=A", 100, ColumnAlign::kRight},
    {"有効ステップ数=B", 120, ColumnAlign::kRight},
    {"コメント行数=C", 100, ColumnAlign::kRight},
    {"コメント含有率(%)=C÷B", 150, ColumnAlign::kRight},
    {"コメント含有率(%)=C÷A", 150, ColumnAlign::kRight},
}};

using ColumnWidths = std::array<int32_t, kColumnCount>;

// The default widths, column 1 first.
constexpr ColumnWidths DefaultColumnWidths() {
  ColumnWidths widths{};
  for (size_t i = 0; i < kColumnCount; ++i) widths[i] = kColumns[i].defaultWidth;
  return widths;
}

// The column-width table: the process-wide widths in use, column 1 first.
// It holds the default widths until someone writes to it; the settings load
// fills it, the view captures the list's widths into it, the settings save
// writes it out. The reference stays valid for the life of the process.
// REQUIRES: used from one thread (the user-interface thread).
ColumnWidths& ColumnWidthTable();

// Puts the default widths back into the column-width table.
void ResetColumnWidthTable();

}  // namespace quorvix
