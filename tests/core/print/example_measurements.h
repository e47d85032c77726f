// The measurements of the worked printing example: a 900 x 990 pixel page,
// lines of 20, 17 and 17 pixels, printer characters half as wide as the
// screen's, 200 rows in the eight default columns.
#pragma once

#include "core/print/print_layout.h"

namespace quorvix::testing {

inline PrintMeasurements ExampleMeasurements() {
  PrintMeasurements m;
  m.pageWidth = 900;
  m.pageHeight = 990;
  m.titleLineHeight = 20;
  m.footerLineHeight = 17;
  m.rowLineHeight = 17;
  m.rowAverageWidth = 4;
  m.displayAverageWidth = 8;
  m.rowCount = 200;
  m.columnWidths = {350, 90, 110, 100, 120, 100, 150, 150};
  m.columnOrder = {0, 1, 2, 3, 4, 5, 6, 7};
  return m;
}

}  // namespace quorvix::testing
