/*
 * Turns a computed PrintLayout and the list's texts into drawing items, keeping nothing between
 * calls. PlanPage looks up rectangles by display position, but translates each position through
 * layout.columnOrder before asking the source for a text. It ends by appending PlanFooter's items,
 * so a list page and a page outside the list get the same footer.
 */
#include "core/print/page_plan.h"

#include <utility>

namespace quorvix {

namespace {

// The empty braces zero the text fields, so font becomes kTitle here and not the struct's default
// kRow; it has no meaning for a fill.
PrintItem Fill(const Rect& rect) { return {PrintItem::Kind::kFill, rect, {}, {}, {}}; }

PrintItem Text(PrintFontRole font, const Rect& rect, std::string text, PrintAlign align) {
  return {PrintItem::Kind::kText, rect, font, std::move(text), align};
}

bool HasWidth(const CellSpan& span) { return span.left < span.right; }

}  // namespace

std::vector<PrintItem> PlanFooter(const PrintLayout& layout, int page, int pageCount) {
  return {Fill(FooterRuleRect(layout)), Text(PrintFontRole::kFooter, PageTextRect(layout),
                                             PageText(page, pageCount), PrintAlign::kTopRight)};
}

std::vector<PrintItem> PlanPage(const PrintLayout& layout, int page, std::string_view title,
                                const PrintSource& source, int pagesBefore) {
  std::vector<PrintItem> items;
  items.push_back(Fill(HeaderRuleRect(layout)));
  items.push_back(Text(PrintFontRole::kTitle, HeaderTitleRect(layout), std::string(title),
                       PrintAlign::kTopLeft));

  const int positions = static_cast<int>(layout.cells.size());
  for (int c = 0; c < positions; ++c) {
    if (!HasWidth(layout.cells[static_cast<size_t>(c)])) continue;
    items.push_back(Text(PrintFontRole::kHeading, TitleRowCell(layout, c),
                         source.ColumnTitle(layout.columnOrder[static_cast<size_t>(c)]),
                         PrintAlign::kCenterLeft));
  }
  const RowRange rows = RowsOfPage(layout, page);
  for (int r = rows.first; r < rows.end; ++r) {
    for (int c = 0; c < positions; ++c) {
      if (!HasWidth(layout.cells[static_cast<size_t>(c)])) continue;
      items.push_back(Text(PrintFontRole::kRow, RowCell(layout, r, c),
                           source.CellText(r, layout.columnOrder[static_cast<size_t>(c)]),
                           PrintAlign::kCenterLeft));
    }
  }

  // Only the footer uses shifted numbers; the rows above were chosen with the list's own page
  // number.
  for (PrintItem& item : PlanFooter(layout, pagesBefore + page, pagesBefore + layout.pageCount))
    items.push_back(std::move(item));
  return items;
}

}  // namespace quorvix
