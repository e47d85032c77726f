// What one printed page shows, as a list of plain drawing items in the order
// they are drawn: the header (rule, title), the body (column titles, then the
// page's rows, each row's cells left to right), the footer (rule, page text).
// The GUI draws each item as it comes, with the font its role names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/list/rect.h"
#include "core/print/print_fonts.h"
#include "core/print/print_layout.h"

namespace quorvix {

// The texts of the list, read when a page is planned.
class PrintSource {
 public:
  virtual ~PrintSource() = default;
  // The title of column `column` (a column index, not a display position).
  virtual std::string ColumnTitle(int column) const = 0;
  // The text of list row `row` in column `column`; the empty text for a row
  // that no longer exists.
  virtual std::string CellText(int row, int column) const = 0;
};

enum class PrintAlign {
  kTopLeft,     // the header title
  kTopRight,    // the page text
  kCenterLeft,  // column titles and cells: at the left, centred vertically
};

struct PrintItem {
  enum class Kind {
    kFill,  // fill `rect` with solid black
    kText,  // draw `text` in the `font` font, aligned in `rect` as `align` says
  };
  Kind kind = Kind::kFill;
  Rect rect;
  PrintFontRole font = PrintFontRole::kRow;
  std::string text;
  PrintAlign align = PrintAlign::kTopLeft;
};

// The items of page `page` (from 1) with `title` in its header. Texts are
// drawn as one line, literally (an "&" is printed as itself), clipped to
// their rectangle, never wrapped or shortened. Cells with no width (columns
// starting beyond the right margin) are left out. A page outside
// 1..pageCount gets its header, column titles and footer and no rows.
//
// `pagesBefore` pages of the same printout come before the list's (a chart,
// say): the footer numbers the list's page after them and counts them in
// the total ("Page 2 of 3" for the first of two list pages after one).
std::vector<PrintItem> PlanPage(const PrintLayout& layout, int page, std::string_view title,
                                const PrintSource& source, int pagesBefore = 0);

// The footer alone (its rule, then "Page <page> of <pageCount>"), for a page
// of the printout that is not one of the list's.
std::vector<PrintItem> PlanFooter(const PrintLayout& layout, int page, int pageCount);

}  // namespace quorvix
