// The rows of a report list as a Qt table model: a fixed set of columns
// (by default the result list's eight, row_text.h), one row per file, each
// row its texts and nothing else. Rows stay in the order they were added:
// the model never sorts and never drops a duplicate. Texts are held as UTF-8
// and become QString only when a view asks for them, so the bytes of a file
// name that is not valid UTF-8 are kept exactly for totals, the list file,
// CSV and printing.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/column_table.h"
#include "core/list/row_text.h"

namespace quorvix {

// One column of a report list: its title as shown, and whether its texts
// (numbers) are right-aligned.
struct ListColumn {
  QString title;
  bool alignRight = false;
};

// The result list's eight columns, titled in the interface language.
std::vector<ListColumn> ResultListColumns();

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role under which data() gives a cell's UTF-8 bytes as a QByteArray,
  // exactly as stored (DisplayRole gives them decoded, with U+FFFD for bytes
  // that are not UTF-8).
  static constexpr int kUtf8TextRole = Qt::UserRole + 1;

  // A model of the result list's eight columns.
  explicit ResultListModel(QObject* parent = nullptr);
  // A model of `columns` (at least one).
  explicit ResultListModel(std::vector<ListColumn> columns, QObject* parent = nullptr);
  ~ResultListModel() override;

  // Appends one row after the last one. Texts beyond the model's columns are
  // ignored; missing ones are empty.
  void AppendRow(std::span<const std::string> texts);
  // Appends `rows` after the last row, in their order, as one insertion (one
  // notification to the views however many rows there are).
  template <size_t N>
  void AppendRows(const std::vector<std::array<std::string, N>>& rows) {
    if (rows.empty()) return;
    // Packed before the insertion is announced: running out of memory
    // leaves the model as it was.
    std::vector<PackedRow> packed;
    packed.reserve(rows.size());
    for (const auto& texts : rows) packed.push_back(Pack(texts));
    BeginAppend(rows.size());
    for (PackedRow& row : packed) m_rows.push_back(std::move(row));
    endInsertRows();
  }
  void AppendRows(const std::vector<RowTexts>& rows) { AppendRows<kColumnCount>(rows); }

  // Removes the rows whose indexes are in `rows` (any order; duplicates and
  // indexes outside 0..rowCount()-1 are ignored). The other rows keep their
  // order. Returns the number of rows removed.
  int RemoveRowsAt(std::vector<int> rows);
  // Removes every row.
  void Clear();

  // The texts of the first eight columns of `row`. Returns eight empty texts
  // when `row` is out of range.
  RowTexts Texts(int row) const;
  // The text of `column` (0 = column 1) in `row`. Returns the empty text when
  // either is out of range. The view stays valid until the row is removed or
  // rows are appended.
  std::string_view Text(int row, int column) const;

  // QAbstractItemModel.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Removes `count` rows from `row` on; false (nothing removed) when the
  // range is not inside the model or `parent` is valid.
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

 private:
  // One row in one allocation: where each column's text ends (a 32-bit
  // offset per column), then the texts back to back. A row costs the
  // pointer and one block, so a million rows stay well inside memory.
  using PackedRow = std::unique_ptr<char[]>;
  PackedRow Pack(std::span<const std::string> texts) const;
  std::string_view Unpack(const PackedRow& row, size_t column) const;
  // Reserves room for `extra` more rows and announces their insertion; the
  // only step of an append that can run out of memory before the
  // announcement.
  void BeginAppend(size_t extra);

  std::vector<ListColumn> m_columns;
  std::vector<PackedRow> m_rows;
};

}  // namespace quorvix
