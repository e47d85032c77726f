/*
 * Keeps each row as one packed block of UTF-8 and serves it to Qt views cell by cell. Appends pack
 * the texts first, then announce the insertion through BeginAppend(), move the blocks in and close
 * with endInsertRows(). Reads go from data() through Text(), which checks the range, to Unpack(),
 * which does not. Every change of m_rows lies between a matching begin and end call, because views
 * and persistent indexes go wrong otherwise.
 */
#include "gui/widgets/result_list_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gui/widgets/shown_texts.h"

namespace quorvix {

namespace {

// Above this many separate runs of rows, a removal rebuilds the model in one
// pass instead of notifying run by run (each run costs a move of every row
// behind it).
constexpr size_t kMaxRunsRemovedOneByOne = 32;

Qt::Alignment ColumnAlignment(const ListColumn& column) {
  return (column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

using Offset = uint32_t;

}  // namespace

// Titles are looked up at the time of the call, and a model keeps the strings it was given.
std::vector<ListColumn> ResultListColumns() {
  std::vector<ListColumn> columns;
  for (size_t i = 0; i < kColumnCount; ++i)
    columns.push_back({ShownColumnTitle(i), kColumns[i].align == ColumnAlign::kRight});
  return columns;
}

ResultListModel::ResultListModel(QObject* parent)
    : ResultListModel(ResultListColumns(), parent) {}

ResultListModel::ResultListModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {
  // Keeps the promise of at least one column: an empty list becomes a single untitled,
  // left-aligned one.
  if (m_columns.empty()) m_columns.push_back({});
}

ResultListModel::~ResultListModel() = default;

// With three columns, the texts "ab", "" and "cde" give a 12-byte header holding the ends 2, 2 and
// 5, followed by "abcde". A missing text repeats the previous end and so reads back as empty.
ResultListModel::PackedRow ResultListModel::Pack(std::span<const std::string> texts) const {
  const size_t count = m_columns.size();
  const size_t header = count * sizeof(Offset);
  size_t total = 0;
  for (size_t i = 0; i < count && i < texts.size(); ++i) total += texts[i].size();
  // Texts are bounded by what a list holds (paths, numbers); a row past
  // 4 GiB cannot be offset by 32 bits and is cut to what fits.
  PackedRow row(new char[header + total]);
  Offset end = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i < texts.size()) {
      const size_t room = UINT32_MAX - end;
      const size_t size = std::min(texts[i].size(), room);
      std::memcpy(row.get() + header + end, texts[i].data(), size);
      end += static_cast<Offset>(size);
    }
    // Offsets go in and out by memcpy because the block is a plain char array, not an array of
    // Offset.
    std::memcpy(row.get() + i * sizeof(Offset), &end, sizeof(Offset));
  }
  return row;
}

// A text begins where the one before it ends, and column 0 begins at 0. In a row with the ends 2,
// 2 and 5, column 2 is the three bytes from 2 to 5. The column must be in range, and the view
// points into the row's block.
std::string_view ResultListModel::Unpack(const PackedRow& row, size_t column) const {
  Offset begin = 0;
  Offset end = 0;
  if (column > 0) std::memcpy(&begin, row.get() + (column - 1) * sizeof(Offset), sizeof(Offset));
  std::memcpy(&end, row.get() + column * sizeof(Offset), sizeof(Offset));
  const char* texts = row.get() + m_columns.size() * sizeof(Offset);
  return std::string_view(texts + begin, end - begin);
}

void ResultListModel::BeginAppend(size_t extra) {
  const size_t needed = m_rows.size() + extra;
  // At least doubling the capacity keeps single-row appends from moving all rows each time: a full
  // vector of 100 grows to 200, not 101. Since the room exists before the announcement, the
  // push_backs that follow cannot reallocate.
  if (needed > m_rows.capacity()) m_rows.reserve(std::max(needed, m_rows.capacity() * 2));
  const int first = static_cast<int>(m_rows.size());
  // Qt takes an inclusive last row, so `extra` must be at least 1. The caller then adds exactly
  // that many rows and calls endInsertRows().
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(extra) - 1);
}

void ResultListModel::AppendRow(std::span<const std::string> texts) {
  PackedRow packed = Pack(texts);
  BeginAppend(1);
  m_rows.push_back(std::move(packed));
  endInsertRows();
}

int ResultListModel::RemoveRowsAt(std::vector<int> rows) {
  const int count = static_cast<int>(m_rows.size());
  // In a model of 9 rows, {5, 3, 3, 4, 9, -1} loses 9 and -1 here, then becomes {3, 4, 5}: one
  // run, and a result of 3. The run building and the rebuild below both rely on sorted, unique
  // indexes.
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
      m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
      endRemoveRows();
    }
  } else {
    // A reset invalidates persistent indexes, so views lose their selection here, unlike with the
    // run by run removal.
    beginResetModel();
    std::vector<PackedRow> kept;
    kept.reserve(m_rows.size() - rows.size());
    auto removed = rows.begin();
    for (int i = 0; i < count; ++i) {
      // `removed` moves in step with `i`, which works because both ascend; each row is compared
      // with one index only.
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
  // Swapping with an empty vector also gives back the capacity, which clear() would keep.
  std::vector<PackedRow>().swap(m_rows);
  endResetModel();
}

RowTexts ResultListModel::Texts(int row) const {
  RowTexts texts;
  if (row < 0 || row >= rowCount()) return texts;
  // Stops at the shorter of the two column counts, so a model with fewer columns leaves the
  // remaining texts empty.
  for (size_t i = 0; i < kColumnCount && i < m_columns.size(); ++i) {
    texts[i] = std::string(Unpack(m_rows[static_cast<size_t>(row)], i));
  }
  return texts;
}

std::string_view ResultListModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  return Unpack(m_rows[static_cast<size_t>(row)], static_cast<size_t>(column));
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this) return {};
  const std::string_view text = Text(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The bytes are copied, so the result outlives the row.
    case kUtf8TextRole:
      return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(m_columns[static_cast<size_t>(index.column())]));
    default:
      return {};
  }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return m_columns[static_cast<size_t>(section)].title;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(m_columns[static_cast<size_t>(section)]));
    default:
      return {};
  }
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ResultListModel::removeRows(int row, int count, const QModelIndex& parent) {
  // Comparing with rowCount() - count avoids overflow in row + count. With 10 rows, removing 2
  // from row 8 passes (8 > 8 is false), while removing 3 fails (8 > 7).
  if (parent.isValid() || row < 0 || count <= 0 || row > rowCount() - count) return false;
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
  endRemoveRows();
  return true;
}

}  // namespace quorvix
