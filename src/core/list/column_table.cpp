/*
 * A function-local static holds the widths, built from the defaults on first call.
 */
#include "core/list/column_table.h"

namespace quorvix {

ColumnWidths& ColumnWidthTable() {
  static ColumnWidths table = DefaultColumnWidths();
  return table;
}

void ResetColumnWidthTable() { ColumnWidthTable() = DefaultColumnWidths(); }

}  // namespace quorvix
