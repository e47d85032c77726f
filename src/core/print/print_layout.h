// The layout of the printed list: where header, body and footer lie on the
// page, how the list's columns are scaled from screen to printer and cut at
// the right margin, how many rows a page holds, and where each row goes.
// Plain arithmetic on a few measured inputs; the GUI measures and draws.
//
// Every length is in printer pixels (rect.h: y grows downwards).
//
// A page is: the header (two title-font lines: the title, then a black rule
// five pixels high), the body (a row of column titles, then as many list
// rows as fit, each one row-font line high), the footer (two footer-font
// lines: a second rule, then "Page n of m" at the right).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/list/rect.h"

namespace quorvix {

// Margins in printer pixels, fixed whatever the resolution.
inline constexpr int kPrintMarginLeft = 200;
inline constexpr int kPrintMarginTop = 150;
inline constexpr int kPrintMarginRight = 200;
inline constexpr int kPrintMarginBottom = 150;
inline constexpr int kHeaderLines = 2;  // in title-font lines
inline constexpr int kFooterLines = 2;  // in footer-font lines
inline constexpr int kRuleHeight = 5;
inline constexpr int kIndentScreenPixels = 5;  // gap before each cell's text

// What the GUI measures when a print job begins (fonts: print_fonts.h).
struct PrintMeasurements {
  int pageWidth = 0;  // the device's printable area
  int pageHeight = 0;
  int titleLineHeight = 0;      // hT, of the title font
  int footerLineHeight = 0;     // hF, of the footer font
  int rowLineHeight = 0;        // hR, of the row font
  int rowAverageWidth = 0;      // aR, of the row font
  int displayAverageWidth = 0;  // of the screen font, in the unit of the column widths
  int rowCount = 0;
  std::vector<int> columnWidths;  // screen pixels, by column index
  std::vector<int> columnOrder;   // the column index shown at each display position
};

// A cell's horizontal extent. A cell with left >= right prints nothing.
struct CellSpan {
  int32_t left = 0;
  int32_t right = 0;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

struct PrintLayout {
  Rect page;           // (0, 0, page width, page height)
  Rect printable;      // the page less the margins
  Rect header;         // top of the printable area, kHeaderLines title lines high
  Rect footer;         // bottom of the printable area, kFooterLines footer lines high
  Rect body;           // between header and footer
  double scale = 0;    // printer pixels per screen pixel of a column width
  int32_t indent = 0;  // kIndentScreenPixels scaled, truncated
  int32_t titleLineHeight = 0;
  int32_t footerLineHeight = 0;
  int32_t rowHeight = 0;
  int32_t rowCount = 0;
  int32_t rowsPerPage = 0;       // at least 1
  int32_t pageCount = 0;         // 0 for no rows
  std::vector<int> columnOrder;  // display position -> column index
  std::vector<CellSpan> cells;   // by display position
};

// Computes the layout:
//  - printable = page less the margins; header and footer are its top and
//    bottom strips; the body lies between them;
//  - scale = aR / display average width; a display average width that is not
//    positive gives no scale, and the screen widths are then taken as they
//    are (scale 1);
//  - a column's printed width is its screen width (a negative one taken as
//    0) times the scale, truncated; the cell at display position c starts
//    at body left plus the printed widths of the columns before it, plus the
//    indent, and ends at its column's end or at the body's right edge,
//    whichever comes first; a column starting at or beyond that edge gets
//    an empty cell;
//  - rows per page = (body height - hR) / hR, truncated, but at least 1: a
//    body too small for one row under the titles still prints one row per
//    page (and a non-positive hR gives 1, never a division by zero);
//  - page count = rows divided by rows per page, rounded up (0 for no rows).
// `columnOrder` must be a permutation of the column indexes; any other order
// (an empty one included) is replaced by the columns in index order.
// Coordinates are computed in 64 bits and clamped to the int32 range, so no
// input overflows.
PrintLayout ComputePrintLayout(const PrintMeasurements& m);

// The page (from 1) and the slot on it (from 0) of list row `row` (from 0).
// REQUIRES: row >= 0.
int PageOfRow(const PrintLayout& layout, int row);
int SlotOfRow(const PrintLayout& layout, int row);

// The rows that page `page` (from 1) prints: [first, end). Empty for a page
// outside 1..pageCount.
struct RowRange {
  int first = 0;
  int end = 0;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};
RowRange RowsOfPage(const PrintLayout& layout, int page);

// The cell of display position `position` in the column-title row (body top
// to body top + hR) and in the slot of list row `row`.
// REQUIRES: 0 <= position < cells.size(); row >= 0.
Rect TitleRowCell(const PrintLayout& layout, int position);
Rect RowCell(const PrintLayout& layout, int row, int position);

// The header's title: one title-font line at the top of the header.
Rect HeaderTitleRect(const PrintLayout& layout);
// The header's rule: across the header, from 3 * hT / 2 below its top.
Rect HeaderRuleRect(const PrintLayout& layout);
// The footer's rule: across the footer, from hT / 2 below its top (the
// title font's height, as the header's rule).
Rect FooterRuleRect(const PrintLayout& layout);
// The page number text: one footer-font line at the bottom of the footer.
Rect PageTextRect(const PrintLayout& layout);

// "Page <page> of <pageCount>".
std::string PageText(int page, int pageCount);

}  // namespace quorvix
