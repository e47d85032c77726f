/*
 * Measures decoded UTF-8 text; the explicit length means the view needs no terminating zero.
 */
#include "gui/widgets/qt_text_measurer.h"

#include <QString>

namespace quorvix {

int QtTextMeasurer::Width(std::string_view utf8) const {
  return m_metrics.horizontalAdvance(
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace quorvix
