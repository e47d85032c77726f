// The core's texts as the window shows them. The core keeps its texts in
// Japanese (they are also what is stored and exported: the CSV header is
// the column titles); what is shown goes through the interface language.
// Every such core text is listed once in shown_texts.cpp for the
// translation tools.
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

#include "core/list/totals.h"

namespace quorvix {

// The title of column `column` (0-based) as shown and printed.
QString ShownColumnTitle(size_t column);

// A core text (a message, a title) as shown.
QString ShownCoreText(std::string_view japanese);

// The totals text as the totals dialog shows it.
QString ShownTotalsText(const Totals& totals);

}  // namespace quorvix
