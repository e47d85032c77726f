/*
 * Builds the columns from kHistoryColumns in table order, keeping each one's alignment and passing
 * its title through ShownCoreText().
 */
#include "gui/history/history_table.h"

#include "gui/widgets/result_list_model.h"
#include "gui/widgets/shown_texts.h"

namespace quorvix {

std::vector<ListColumn> HistoryListColumns() {
  std::vector<ListColumn> columns;
  for (const HistoryColumn& column : kHistoryColumns)
    columns.push_back({ShownCoreText(column.title), column.alignRight});
  return columns;
}

}  // namespace quorvix
