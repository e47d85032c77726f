// The drawing decisions of the full-row-selection list: for one row, whether
// it is highlighted, which rectangle the highlight fills, where each cell's
// text goes, cut to its cell and aligned; and which parts of the window must
// be repainted so that the highlight stays whole. The GUI feeds in what its
// list view reports and only draws what comes out.
//
// Rectangles are in the list window's client pixels (rect.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/rect.h"
#include "core/list/text_measurer.h"

namespace quorvix {

enum class CellAlign { kLeft, kRight, kCenter };

// Pixels kept free beside a cell's text when deciding whether it fits.
inline constexpr int kFirstColumnMargin = 4;
inline constexpr int kOtherColumnMargin = 12;
// Pixels by which a cell is narrowed on each side for its text.
inline constexpr int kFirstColumnInset = 2;
inline constexpr int kOtherColumnInset = 6;

// The state of one row.
struct RowDrawState {
  bool selected = false;
  bool dropHighlighted = false;  // marked as the target of a drag
  bool focused = false;          // the row holds the list's focus mark
};

// The state of the list as a whole.
struct ListDrawState {
  bool hasFocus = false;  // the list window itself (not its header) has the keyboard focus
  bool showSelectionAlways = false;  // selected rows stay highlighted without the focus
  bool toClientEdge = true;          // the highlight runs on to the window's right edge
  int clientWidth = 0;               // client-area width in pixels
  int stateImageWidth = 0;           // width of a state image; 0 without state images
};

// A column from the second one on (sub-item 1, 2, ...), with the row's text.
struct SubItemCell {
  int width = 0;
  CellAlign align = CellAlign::kLeft;
  std::string_view text;
};

struct RowDrawInput {
  Rect bounds;      // the row across all its columns
  Rect firstLabel;  // the label rectangle of the first column
  std::string_view firstText;
  std::vector<SubItemCell> subItems;  // in column order, second column first
};

// One cell's text: draw `text` as one line, vertically centred, without
// prefix processing and without clipping, aligned in `textRect` as `align`
// says. An empty `text` draws nothing.
struct CellDrawing {
  Rect textRect;
  std::string text;
  CellAlign align = CellAlign::kLeft;
};

struct RowDrawing {
  // Highlighted rows are filled with the highlight colour and their text is
  // drawn in the highlight text colour; other rows are filled with the
  // item background colour. Either fill covers `fillRect`.
  bool highlighted = false;
  Rect fillRect;
  bool focusRect = false;          // draw a focus rectangle around `fillRect`
  std::vector<CellDrawing> cells;  // first column first, one per column
};

// True if the row is drawn highlighted: it is selected and the list has the
// focus or shows its selection always; or it is a drop target.
bool IsRowHighlighted(const RowDrawState& row, const ListDrawState& list);

// The rectangle that a row's highlight fills: `bounds` from the left edge of
// `firstLabel` on; when `toClientEdge` is set and the row ends left of
// `clientWidth`, it runs on to `clientWidth`. This is also the rectangle to
// repaint when the row's highlight or focus mark changes (with
// `toClientEdge` false).
Rect RowFillRect(const Rect& bounds, const Rect& firstLabel, bool toClientEdge, int clientWidth);

// Lays out one row:
//  - the first column's cell is `firstLabel` less the state image width at
//    its right; its text is cut with ShortenToWidth to the cell's width with
//    margin 4 and goes left-aligned into the cell narrowed by 2 on each side;
//  - each further cell starts where the previous one ends and is as wide as
//    its column; its text is cut to that width with margin 12 and goes into
//    the cell narrowed by 6 on each side, aligned as the column says if it
//    fits and left-aligned if it was cut (so its beginning stays in view);
//  - the focus rectangle is drawn for a focused row of a list with the focus.
RowDrawing LayoutRow(const RowDrawInput& input, const RowDrawState& row, const ListDrawState& list,
                     const TextMeasurer& measurer);

// The strip to repaint along with any repaint of the rows, so that the
// highlight between the last column and the window's right edge is redrawn
// with its row: `clip` (the area about to be painted) widened leftwards to
// one pixel inside the row's end and rightwards to `clientWidth`. Returns
// nothing when the highlight does not run to the edge (`toClientEdge` or
// `fullRow` off), when the list has no rows, or when the rows reach the
// edge. `firstRowBounds` is row 0's bounds.
std::optional<Rect> ClientEdgeRepaintRect(bool toClientEdge, bool fullRow, int rowCount,
                                          const Rect& firstRowBounds, const Rect& clip,
                                          int clientWidth);

// The rows to repaint when the list gains or loses the focus: the focused
// row (if `focusedRow` is not negative) and, unless selected rows are
// highlighted regardless of the focus, every selected row. Each appears
// once, in ascending order. Returns nothing when the focus moves to or from
// a child of the list (its header), whose highlight does not change.
std::vector<int> RowsToRepaintOnFocusChange(bool otherWindowIsChild, bool fullRow, int focusedRow,
                                            const std::vector<int>& selectedRows,
                                            bool showSelectionAlways);

}  // namespace quorvix
