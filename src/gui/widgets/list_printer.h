// Printing of the result list: one row per list row, the columns in the
// order and (scaled) widths the list shows them, a header with the title and
// a rule, a footer with a rule and "Page n of m". The layout arithmetic and
// the drawing plan of a page live in core/print; this class measures the
// printer and the list, and draws the plan with Qt.
//
// A job is BeginPrinting (measures, returns the page count), PrintPage for
// the pages wanted, EndPrinting. PrintDocument runs a whole job on a printer.
// The list's texts are read when a page is drawn, not when the job begins.
#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/print/print_fonts.h"
#include "core/print/print_layout.h"
#include "platform/preview_pages.h"

class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace quorvix {

class CListViewEx;
struct PrintItem;

class CListPrinter {
 public:
  CListPrinter();
  ~CListPrinter();
  CListPrinter(const CListPrinter&) = delete;
  CListPrinter& operator=(const CListPrinter&) = delete;

  // The list whose rows are printed; not owned. A list destroyed while the
  // printer still refers to it prints as an empty list.
  void SetListCtrl(CListViewEx* list);
  // The text at the top of every page.
  void SetTitle(const QString& title);
  // The pages the same printout shows before the list's (a chart, say;
  // none by default): the footers number the list's pages after them and
  // count them in the total. Pages are still passed to PrintPage and
  // counted by BeginPrinting as the list's own.
  void SetPagesBefore(int pages);

  // Forgets the layout (every length zero, no pages) and the fonts. The
  // margins (200/150/200/150 printer pixels) and the header and footer
  // heights (two lines each) are fixed: print_layout.h.
  void ResetLayout();

  // Begins a job on `printer`: makes the four print fonts for its vertical
  // resolution, measures them on the printer itself (so a print preview
  // measures exactly as the printout), takes the page size, the list's row
  // count, column widths and column order, and lays the pages out.
  //
  // The page is the rectangle the printer's painter addresses: the printable
  // area (QPrinter::pageRect in device pixels) in the usual mode, the whole
  // paper when the printer is in full-page mode. Its top-left is (0, 0).
  // Returns the page count (0 for an empty list).
  int BeginPrinting(QPrinter& printer);
  // The same on any paint device (an image, say), with a page of `pageSize`
  // device pixels; the fonts follow the device's logical vertical dpi.
  int BeginPrinting(QPaintDevice& device, QSize pageSize);

  // Draws page `page` (from 1) with `painter`, whose coordinates are the
  // page's device pixels. Every text is one line, drawn literally ("&" is
  // printed as "&"), cut at the edges of its cell, never wrapped or
  // shortened. Does nothing before BeginPrinting.
  void PrintPage(QPainter& painter, int page);
  // Draws only the footer of page `page` (from 1) of the printout, one of
  // the pages before the list's that the caller draws itself, in the same
  // place and fonts as the list's footers. Does nothing before
  // BeginPrinting.
  void PrintFooter(QPainter& painter, int page);

  // Ends the job: drops the fonts. The layout stays for inspection.
  void EndPrinting();

  // Runs a whole job on `printer`: the pages of its from/to range (0/0: every
  // page; a range is cut to the pages there are), each page repeated or the
  // whole range repeated for the copies the printer does not make itself
  // (collated or not, as the printer says). Returns false when the printer
  // cannot be painted on (an invalid printer, an output file that cannot be
  // written) or fails while printing. With no page to print, nothing is sent
  // to the printer (no output file is made) and it returns true.
  //
  // The sheets go out in the printer's page order: last page first when it
  // says so (the print dialog's reverse order).
  bool PrintDocument(QPrinter& printer);

  enum class Outcome { kPrinted, kFailed, kCancelled };
  // Told before each sheet is drawn: the sheet's place in the job (from 1),
  // the number of sheets and the page it shows. Returning false cancels the
  // job: nothing more is drawn, the printer is asked to abort, and an output
  // file is removed rather than left with part of the list.
  using SheetProgress = std::function<bool(int sheet, int sheets, int page)>;
  // PrintDocument with `progress` told of every sheet.
  Outcome PrintDocument(QPrinter& printer, const SheetProgress& progress);

  // PrintDocument with the printing dialog up for `parent` (the document's
  // name, the page being printed, 中止); the job is named `documentName`.
  Outcome PrintWithProgress(QPrinter& printer, const QString& documentName, QWidget* parent);

  // The list's pages for the print preview: laid out by BeginPrinting on
  // the device it gives, drawn by PrintPage. The printer must outlive what
  // is returned; EndPrinting drops the fonts once the preview is closed.
  platform::PreviewPages PreviewPages();

  int PageCount() const { return m_layout.pageCount; }
  const PrintLayout& Layout() const { return m_layout; }
  // The font of `role` while a job runs; nullptr before BeginPrinting and
  // after EndPrinting.
  const QFont* Font(PrintFontRole role) const;

 private:
  static constexpr size_t kRoleCount = 4;

  QFont MakeFont(PrintFontRole role, int pixelsPerInchY) const;
  void DrawItems(QPainter& painter, const std::vector<PrintItem>& items);

  QPointer<CListViewEx> m_list;
  std::string m_title;  // UTF-8
  int m_pagesBefore = 0;
  PrintLayout m_layout;
  std::array<std::optional<QFont>, kRoleCount> m_fonts;
};

}  // namespace quorvix
