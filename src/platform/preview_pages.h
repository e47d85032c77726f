// What a print preview shows: a document that lays itself out on a paint
// device and then draws one page at a time. The preview lays the document
// out on the printer itself (its page, its resolution), so the pages it
// shows measure exactly as the printout, and draws only the pages in view.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace quorvix::platform {

struct PreviewPages {
  // Lays the document out on `device` with pages of `pageSize` device
  // pixels and returns the page count (0: nothing to show). Called again
  // whenever the page changes (the orientation, say).
  std::function<int(QPaintDevice& device, QSize pageSize)> layOut;
  // Draws page `page` (from 1) with `painter`, whose coordinates are the
  // page's device pixels as at the last layOut; (0, 0) is the page's
  // top-left. Only called after layOut, for a page it counted.
  std::function<void(QPainter& painter, int page)> drawPage;
};

// The rectangle `printer`'s painter addresses, in device pixels of the
// paper: the printable area in the usual mode, the whole paper when the
// printer is in full-page mode. Its size is the page a document is laid
// out on; its top-left is where the page's (0, 0) lies on the paper.
QRect PrinterPageRect(const QPrinter& printer);
// The paper of `printer` in device pixels.
QSize PrinterPaperSize(const QPrinter& printer);

// Lays `pages` out on `printer` and draws each page once onto it, in order.
// Returns false when the printer cannot be painted on or fails while
// printing; with no page, nothing is sent to the printer and it returns
// true.
bool DrawPagesOnPrinter(QPrinter& printer, const PreviewPages& pages);

}  // namespace quorvix::platform
