/*
 * Measures a printer's page in device pixels and prints a document on it; layout comes first and
 * gets the size of the very rectangle the painter will address.
 */
#include "platform/preview_pages.h"

#include <QPainter>
#include <QPrinter>

namespace quorvix::platform {

QRect PrinterPageRect(const QPrinter& printer) {
  if (printer.fullPage()) return QRect(QPoint(0, 0), PrinterPaperSize(printer));
  return printer.pageRect(QPrinter::DevicePixel).toRect();
}

QSize PrinterPaperSize(const QPrinter& printer) {
  return printer.paperRect(QPrinter::DevicePixel).size().toSize();
}

bool DrawPagesOnPrinter(QPrinter& printer, const PreviewPages& pages) {
  const int count = pages.layOut(printer, PrinterPageRect(printer).size());
  if (count <= 0) return true;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  bool ok = true;
  for (int page = 1; page <= count && ok; ++page) {
    // begin() starts page one, so three pages need two newPage() calls.
    if (page > 1) ok = printer.newPage();
    if (ok) pages.drawPage(painter, page);
  }
  // end() stands first so that it runs even after a failed page.
  ok = painter.end() && ok;
  return ok && printer.printerState() != QPrinter::Error;
}

}  // namespace quorvix::platform
