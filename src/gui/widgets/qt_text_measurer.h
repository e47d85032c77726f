// The result list's text measuring on a Qt font: widths as the list draws
// them, so the shortening decisions of the core match what is painted.
#pragma once

#include <QFontMetrics>
#include <string_view>

#include "core/list/text_measurer.h"

namespace quorvix {

class QtTextMeasurer : public TextMeasurer {
 public:
  explicit QtTextMeasurer(const QFontMetrics& metrics) : m_metrics(metrics) {}

  // The horizontal advance of `utf8` decoded as UTF-8 (a byte that is not
  // part of a UTF-8 character measures as U+FFFD, which is how it is drawn).
  int Width(std::string_view utf8) const override;

 private:
  QFontMetrics m_metrics;
};

}  // namespace quorvix
