/*
 * Computes the page geometry once, then answers questions about it. ComputePrintLayout fills a
 * PrintLayout from the measurements, and the functions after it derive pages, slots and rectangles
 * from that struct without changing it, so they need a computed layout, not a default one. Sums
 * that could leave the int32 range are formed in 64 bits and narrowed through Clamp32.
 */
#include "core/print/print_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvix {

namespace {

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// `value` truncated toward zero and brought into the int32 range.
int32_t Truncate32(double value) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  // Limits before the cast, since converting an out-of-range double is undefined as well.
  const double limited = std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(limited);
}

bool IsPermutation(const std::vector<int>& order, size_t count) {
  if (order.size() != count) return false;
  std::vector<bool> seen(count, false);
  for (const int index : order) {
    // The range test must come before seen is indexed. With the size already equal to count, no
    // index out of range and none repeated means that each column occurs once.
    if (index < 0 || static_cast<size_t>(index) >= count || seen[static_cast<size_t>(index)]) {
      return false;
    }
    seen[static_cast<size_t>(index)] = true;
  }
  return true;
}

std::vector<int> ValidOrder(const std::vector<int>& order, size_t count) {
  if (IsPermutation(order, count)) return order;
  std::vector<int> identity(count);
  for (size_t i = 0; i < count; ++i) identity[i] = static_cast<int>(i);
  return identity;
}

int32_t RowsPerPage(const Rect& body, int32_t rowHeight) {
  // PageOfRow, SlotOfRow and the page count divide by this result, so it must not be 0.
  if (rowHeight <= 0) return 1;
  // One row height goes to the column titles first: a body of 1000 with rows of 60 holds 940 / 60
  // = 15 rows.
  const int64_t rows = (body.Height() - rowHeight) / rowHeight;
  return Clamp32(std::max<int64_t>(1, rows));
}

// Indexes widths without a check, so order must have passed ValidOrder. With body.left 200, scale
// 2.5, indent 12 and a first width of 80, the first cell runs from 212 to 400 and the next column
// starts at 400.
std::vector<CellSpan> CellSpans(const std::vector<int>& order, const std::vector<int>& widths,
                                double scale, int32_t indent, const Rect& body) {
  std::vector<CellSpan> cells;
  int64_t start = body.left;
  for (const int column : order) {
    const int32_t width = Truncate32(std::max(0, widths[static_cast<size_t>(column)]) * scale);
    const int64_t end = start + width;
    // Only the right edge is cut to the body. The left edge may pass it, or pass the column's own
    // end when the column is narrower than the indent, which leaves an empty cell.
    cells.push_back({Clamp32(start + indent), Clamp32(std::min<int64_t>(end, body.right))});
    start = end;
  }
  return cells;
}

// The rectangle from `top` down `height` pixels, spanning `across`.
Rect Band(const Rect& across, int64_t top, int64_t height) {
  return {across.left, Clamp32(top), across.right, Clamp32(top + height)};
}

}  // namespace

// The order of the steps matters: the body needs header and footer, rowsPerPage needs the body,
// pageCount needs rowsPerPage, and the cells need scale, indent, body and the checked order.
PrintLayout ComputePrintLayout(const PrintMeasurements& m) {
  PrintLayout layout;
  layout.titleLineHeight = m.titleLineHeight;
  layout.footerLineHeight = m.footerLineHeight;
  layout.rowHeight = m.rowLineHeight;
  layout.rowCount = std::max(0, m.rowCount);

  layout.page = {0, 0, m.pageWidth, m.pageHeight};
  layout.printable = {kPrintMarginLeft, kPrintMarginTop,
                      Clamp32(int64_t{m.pageWidth} - kPrintMarginRight),
                      Clamp32(int64_t{m.pageHeight} - kPrintMarginBottom)};
  const Rect& printable = layout.printable;
  layout.header = printable;
  layout.header.bottom =
      Clamp32(int64_t{printable.top} + int64_t{kHeaderLines} * m.titleLineHeight);
  layout.footer = printable;
  layout.footer.top =
      Clamp32(int64_t{printable.bottom} - int64_t{kFooterLines} * m.footerLineHeight);
  layout.body = printable;
  layout.body.top = Clamp32(int64_t{printable.top} + layout.header.Height());
  layout.body.bottom = Clamp32(int64_t{printable.bottom} - layout.footer.Height());

  layout.scale = m.displayAverageWidth > 0
                     ? static_cast<double>(m.rowAverageWidth) / m.displayAverageWidth
                     : 1.0;
  layout.indent = Truncate32(kIndentScreenPixels * layout.scale);

  layout.rowsPerPage = RowsPerPage(layout.body, layout.rowHeight);
  // Adding rowsPerPage - 1 rounds up: with 15 per page, 31 rows give 45 / 15 = 3 pages and 0 rows
  // give 14 / 15 = 0.
  layout.pageCount =
      Clamp32((int64_t{layout.rowCount} + layout.rowsPerPage - 1) / layout.rowsPerPage);

  layout.columnOrder = ValidOrder(m.columnOrder, m.columnWidths.size());
  layout.cells =
      CellSpans(layout.columnOrder, m.columnWidths, layout.scale, layout.indent, layout.body);
  return layout;
}

int PageOfRow(const PrintLayout& layout, int row) {
  return Clamp32(int64_t{row} / layout.rowsPerPage + 1);
}

int SlotOfRow(const PrintLayout& layout, int row) { return row % layout.rowsPerPage; }

RowRange RowsOfPage(const PrintLayout& layout, int page) {
  if (page < 1 || page > layout.pageCount) return {};
  const int64_t first = int64_t{page - 1} * layout.rowsPerPage;
  // The last page may be short: page 3 of 31 rows at 15 per page is [30, 31).
  const int64_t end = std::min<int64_t>(first + layout.rowsPerPage, layout.rowCount);
  return {static_cast<int>(first), static_cast<int>(end)};
}

Rect TitleRowCell(const PrintLayout& layout, int position) {
  const CellSpan& span = layout.cells[static_cast<size_t>(position)];
  return {span.left, layout.body.top, span.right,
          Clamp32(int64_t{layout.body.top} + layout.rowHeight)};
}

Rect RowCell(const PrintLayout& layout, int row, int position) {
  const CellSpan& span = layout.cells[static_cast<size_t>(position)];
  // The + 1 steps over the column titles: at 15 per page, row 17 is in slot 2 and starts three row
  // heights below the body's top.
  const int64_t top =
      int64_t{layout.body.top} + (int64_t{SlotOfRow(layout, row)} + 1) * layout.rowHeight;
  return {span.left, Clamp32(top), span.right, Clamp32(top + layout.rowHeight)};
}

Rect HeaderTitleRect(const PrintLayout& layout) {
  return Band(layout.header, layout.header.top, layout.titleLineHeight);
}

Rect HeaderRuleRect(const PrintLayout& layout) {
  // Multiplies before halving to keep the odd pixel: a line height of 25 gives 75 / 2 = 37, where
  // 3 * (25 / 2) would give 36.
  return Band(layout.header, int64_t{layout.header.top} + int64_t{3} * layout.titleLineHeight / 2,
              kRuleHeight);
}

Rect FooterRuleRect(const PrintLayout& layout) {
  return Band(layout.footer, int64_t{layout.footer.top} + layout.titleLineHeight / 2, kRuleHeight);
}

Rect PageTextRect(const PrintLayout& layout) {
  return Band(layout.footer, int64_t{layout.footer.bottom} - layout.footerLineHeight,
              layout.footerLineHeight);
}

std::string PageText(int page, int pageCount) {
  return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

}  // namespace quorvix
