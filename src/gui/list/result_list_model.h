// The rows of the result list as a Qt table model: eight columns, one row per
// measured file, each row its eight texts (row_text.h) and nothing else.
// Rows stay in the order they were added: the model never sorts and never
// drops a duplicate. Texts are held as UTF-8 and become QString only when a
// view asks for them, so the bytes of a file name that is not valid UTF-8 are
// kept exactly for totals, the list file, CSV and printing.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/column_table.h"
#include "core/list/row_text.h"

namespace quorvix {

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role under which data() gives a cell's UTF-8 bytes as a QByteArray,
  // exactly as stored (DisplayRole gives them decoded, with U+FFFD for bytes
  // that are not UTF-8).
  static constexpr int kUtf8TextRole = Qt::UserRole + 1;

  explicit ResultListModel(QObject* parent = nullptr);

  // Appends one row after the last one.
  void AppendRow(const RowTexts& texts);
  // Appends `rows` after the last row, in their order, as one insertion (one
  // notification to the views however many rows there are).
  void AppendRows(const std::vector<RowTexts>& rows);

  // Removes the rows whose indexes are in `rows` (any order; duplicates and
  // indexes outside 0..rowCount()-1 are ignored). The other rows keep their
  // order. Returns the number of rows removed.
  int RemoveRowsAt(std::vector<int> rows);
  // Removes every row.
  void Clear();

  // The eight texts of `row`. Returns eight empty texts when `row` is out of
  // range.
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
  // One row in one allocation: the eight texts back to back, and where each
  // one ends.
  struct PackedRow {
    std::string bytes;
    std::array<size_t, kColumnCount> ends{};
  };
  static PackedRow Pack(const RowTexts& texts);
  static std::string_view Unpack(const PackedRow& row, size_t column);
  void ReserveFor(size_t extra);

  std::vector<PackedRow> m_rows;
};

}  // namespace quorvix
