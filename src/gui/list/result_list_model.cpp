/*
 * Keeps each row as one packed byte string with end offsets and cuts cell texts out of it on
 * demand. Rows enter through Pack(), and every read of a cell goes through Unpack(), by way of
 * Text() or Texts(). Each change to m_rows sits between the matching begin and end calls of
 * QAbstractItemModel, which attached views need to keep their indexes and selection right. Text()
 * returns views into the stored bytes, while data() and Texts() hand out copies.
 */
#include "gui/list/result_list_model.h"

#include <algorithm>
#include <utility>

#include "gui/list/shown_texts.h"

namespace quorvix {

namespace {

// Above this many separate runs of rows, a removal rebuilds the model in one
// pass instead of notifying run by run (each run costs a move of every row
// behind it).
constexpr size_t kMaxRunsRemovedOneByOne = 32;

// Indexes kColumns without a check, so callers pass a column below kColumnCount. Every alignment
// other than kLeft comes out as right.
Qt::Alignment ColumnAlignment(size_t column) {
  const Qt::Alignment horizontal =
      kColumns[column].align == ColumnAlign::kLeft ? Qt::AlignLeft : Qt::AlignRight;
  return horizontal | Qt::AlignVCenter;
}

}  // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Joins the texts without separators and records where each ends. Texts "ab", "" and "c" give the
// bytes "abc" and the ends 2, 2, 3; an empty text repeats the end before it. Summing the sizes
// first lets the string grow once.
ResultListModel::PackedRow ResultListModel::Pack(const RowTexts& texts) {
  PackedRow row;
  size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  row.bytes.reserve(total);
  for (size_t i = 0; i < kColumnCount; ++i) {
    row.bytes += texts[i];
    row.ends[i] = row.bytes.size();
  }
  return row;
}

// A text starts where the one before it ends: with ends 2, 2, 3, column 2 covers bytes 2 to 3 and
// column 1 is empty. The column must be in range, and the view refers to the row's own bytes.
std::string_view ResultListModel::Unpack(const PackedRow& row, size_t column) {
  const size_t begin = column == 0 ? 0 : row.ends[column - 1];
  return std::string_view(row.bytes).substr(begin, row.ends[column] - begin);
}

// Asking for the exact size on each append could move all rows every time. Doubling avoids that:
// at 100 rows with capacity 100, one more row reserves 200. A large batch gets what it needs if
// that exceeds the double.
void ResultListModel::ReserveFor(size_t extra) {
  const size_t needed = m_rows.size() + extra;
  if (needed > m_rows.capacity()) m_rows.reserve(std::max(needed, m_rows.capacity() * 2));
}

void ResultListModel::AppendRow(const RowTexts& texts) {
  // Packing and reserving happen before beginInsertRows(), so an allocation that throws here
  // leaves no insertion half announced.
  PackedRow packed = Pack(texts);
  const int row = static_cast<int>(m_rows.size());
  ReserveFor(1);
  beginInsertRows(QModelIndex(), row, row);
  m_rows.push_back(std::move(packed));
  endInsertRows();
}

void ResultListModel::AppendRows(const std::vector<RowTexts>& rows) {
  // With no rows the last index below would come before the first, which is not a valid insertion
  // range.
  if (rows.empty()) return;
  const int first = static_cast<int>(m_rows.size());
  ReserveFor(rows.size());
  // Qt takes the last row inclusively: three rows added to ten are announced as 10 to 12.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  for (const RowTexts& texts : rows) m_rows.push_back(Pack(texts));
  endInsertRows();
}

// Sorting and removing duplicates makes the run building and the rebuild below possible. With six
// rows, {5, 2, 3, 2, -1} becomes 2, 3, 5, then the runs 2-3 and 5-5, and the result is 3.
int ResultListModel::RemoveRowsAt(std::vector<int> rows) {
  const int count = static_cast<int>(m_rows.size());
  std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return 0;

  // Runs of consecutive rows, first row and last row of each.
  std::vector<std::pair<int, int>> runs;
  for (int row : rows) {
    if (!runs.empty() && runs.back().second + 1 == row) {
      runs.back().second = row;
    } else {
      runs.emplace_back(row, row);
    }
  }

  if (runs.size() <= kMaxRunsRemovedOneByOne) {
    // From the last run backwards, so the earlier runs keep their indexes.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      beginRemoveRows(QModelIndex(), run->first, run->second);
      // The run's last row is inclusive but erase() takes an exclusive end, hence the + 1.
      m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
      endRemoveRows();
    }
  } else {
    // A reset makes views drop their selection and current item, which the run-by-run removal
    // keeps for the remaining rows.
    beginResetModel();
    std::vector<PackedRow> kept;
    kept.reserve(m_rows.size() - rows.size());
    auto removed = rows.begin();
    for (int i = 0; i < count; ++i) {
      // Both sequences ascend, so one pass with a single iterator finds each removed row.
      if (removed != rows.end() && *removed == i) {
        ++removed;
      } else {
        kept.push_back(std::move(m_rows[static_cast<size_t>(i)]));
      }
    }
    m_rows = std::move(kept);
    endResetModel();
  }
  return static_cast<int>(rows.size());
}

void ResultListModel::Clear() {
  if (m_rows.empty()) return;
  beginResetModel();
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<PackedRow>().swap(m_rows);
  endResetModel();
}

RowTexts ResultListModel::Texts(int row) const {
  RowTexts texts;
  if (row < 0 || row >= rowCount()) return texts;
  for (size_t i = 0; i < kColumnCount; ++i) {
    texts[i] = std::string(Unpack(m_rows[static_cast<size_t>(row)], i));
  }
  return texts;
}

std::string_view ResultListModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  return Unpack(m_rows[static_cast<size_t>(row)], static_cast<size_t>(column));
}

// A valid parent is a cell, and cells have no children in a flat table, so it reports 0 rows.
int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumnCount);
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  // An index from another model, such as a proxy, would address the wrong row, so it yields no
  // data.
  if (!index.isValid() || index.model() != this) return {};
  const std::string_view text = Text(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    case kUtf8TextRole:
      return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(static_cast<size_t>(index.column())));
    default:
      return {};
  }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal header has titles; the vertical one gets no text from here.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownColumnTitle(static_cast<size_t>(section));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(static_cast<size_t>(section)));
    default:
      return {};
  }
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ResultListModel::removeRows(int row, int count, const QModelIndex& parent) {
  // Comparing with rowCount() - count avoids the overflow that row + count could have. In ten
  // rows, row 8 with count 2 passes and with count 3 is refused.
  if (parent.isValid() || row < 0 || count <= 0 || row > rowCount() - count) return false;
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
  endRemoveRows();
  return true;
}

}  // namespace quorvix
