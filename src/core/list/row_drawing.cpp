/*
 * Turns what a list view reports into plain drawing data and keeps no state between calls.
 * LayoutRow settles the highlight, fill and focus mark, then walks the cells from left to right,
 * passing each through LayoutCell. The two repaint functions work apart from that path and only
 * say which strip or rows need painting again.
 */
#include "core/list/row_drawing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/list/shorten_text.h"

namespace quorvix {

namespace {

// Coordinates are summed in 64 bits and brought back into range, so that no
// width the GUI reports can overflow them.
int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

Rect Narrowed(const Rect& cell, int inset) {
  return {Clamp32(int64_t{cell.left} + inset), cell.top, Clamp32(int64_t{cell.right} - inset),
          cell.bottom};
}

CellDrawing LayoutCell(const Rect& cell, std::string_view text, CellAlign align, int margin,
                       int inset, const TextMeasurer& measurer) {
  // The text is measured against the full cell, before narrowing. Each margin is twice its inset,
  // so a text that fits also fits between the insets: in a 100-pixel later column, 88 pixels pass
  // (88 + 12 = 100) and the narrowed cell is 88 wide.
  ShortenedText fitted = ShortenToWidth(measurer, text, Clamp32(cell.Width()), margin);
  return {Narrowed(cell, inset), std::move(fitted.text),
          fitted.shortened ? CellAlign::kLeft : align};
}

}  // namespace

bool IsRowHighlighted(const RowDrawState& row, const ListDrawState& list) {
  return (row.selected && (list.hasFocus || list.showSelectionAlways)) || row.dropHighlighted;
}

Rect RowFillRect(const Rect& bounds, const Rect& firstLabel, bool toClientEdge, int clientWidth) {
  Rect fill = bounds;
  fill.left = firstLabel.left;
  // Only ever widens: a row that reaches past the client area keeps its own right edge.
  if (toClientEdge && fill.right < clientWidth) fill.right = clientWidth;
  return fill;
}

RowDrawing LayoutRow(const RowDrawInput& input, const RowDrawState& row, const ListDrawState& list,
                     const TextMeasurer& measurer) {
  RowDrawing drawing;
  drawing.highlighted = IsRowHighlighted(row, list);
  drawing.fillRect =
      RowFillRect(input.bounds, input.firstLabel, list.toClientEdge, list.clientWidth);
  drawing.focusRect = row.focused && list.hasFocus;

  Rect cell = input.firstLabel;
  // The loop below starts the second column at this reduced edge, so the subtraction moves every
  // later cell too. A label from 20 to 220 with a 16-pixel state image puts the second column at
  // 204.
  cell.right = Clamp32(int64_t{cell.right} - list.stateImageWidth);
  drawing.cells.push_back(LayoutCell(cell, input.firstText, CellAlign::kLeft, kFirstColumnMargin,
                                     kFirstColumnInset, measurer));
  for (const SubItemCell& subItem : input.subItems) {
    cell.left = cell.right;
    cell.right = Clamp32(int64_t{cell.left} + subItem.width);
    drawing.cells.push_back(LayoutCell(cell, subItem.text, subItem.align, kOtherColumnMargin,
                                       kOtherColumnInset, measurer));
  }
  return drawing;
}

std::optional<Rect> ClientEdgeRepaintRect(bool toClientEdge, bool fullRow, int rowCount,
                                          const Rect& firstRowBounds, const Rect& clip,
                                          int clientWidth) {
  if (!toClientEdge || !fullRow || rowCount <= 0) return std::nullopt;
  if (firstRowBounds.right >= clientWidth) return std::nullopt;
  Rect strip = clip;
  // The minimum keeps a clip that already starts further left. With rows ending at 300, a clip
  // starting at 350 and a client width of 500, the strip runs from 299 to 500.
  strip.left = std::min(strip.left, Clamp32(int64_t{firstRowBounds.right} - 1));
  strip.right = clientWidth;
  return strip;
}

std::vector<int> RowsToRepaintOnFocusChange(bool otherWindowIsChild, bool fullRow, int focusedRow,
                                            const std::vector<int>& selectedRows,
                                            bool showSelectionAlways) {
  std::vector<int> rows;
  if (otherWindowIsChild || !fullRow) return rows;
  if (focusedRow >= 0) rows.push_back(focusedRow);
  if (!showSelectionAlways) rows.insert(rows.end(), selectedRows.begin(), selectedRows.end());
  // The focused row may also be among the selected ones; unique drops only adjacent duplicates, so
  // the sort must come first.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace quorvix
