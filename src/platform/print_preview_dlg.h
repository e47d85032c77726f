// The print preview: the pages of a document as they will be printed,
// drawn as they come into view, so it opens at once whatever the page
// count. Page navigation (first, previous, next, last, and the page number
// to go to), zoom (fit width, fit page, in, out), the orientation (which
// changes the printer's and lays the pages out again, so the print button
// prints what is shown), a print button and a close button.
#pragma once

#include <QDialog>

#include "platform/preview_pages.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;

namespace quorvix::platform {

class PreviewPageView;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // Object names of the controls, for tests.
  static constexpr char kFirstPage[] = "firstPage";
  static constexpr char kPreviousPage[] = "previousPage";
  static constexpr char kNextPage[] = "nextPage";
  static constexpr char kLastPage[] = "lastPage";
  static constexpr char kFitWidth[] = "fitWidth";
  static constexpr char kFitPage[] = "fitPage";
  static constexpr char kZoomIn[] = "zoomIn";
  static constexpr char kZoomOut[] = "zoomOut";
  static constexpr char kPortrait[] = "portrait";
  static constexpr char kLandscape[] = "landscape";
  static constexpr char kPrint[] = "print";
  static constexpr char kClose[] = "close";
  static constexpr char kPageNumber[] = "pageNumber";
  static constexpr char kPageCount[] = "pageCount";

  // Lays `pages` out on `printer` (not owned; it must outlive the dialog).
  // Without `printButton` the dialog has no print button.
  // REQUIRES: printer != nullptr, pages' functions set.
  PrintPreviewDialog(QPrinter* printer, PreviewPages pages, bool printButton, QWidget* parent);
  ~PrintPreviewDialog() override;

  int pageCount() const;
  int currentPage() const;
  // True once the print button closed the dialog.
  bool printPressed() const { return m_printPressed; }
  PreviewPageView* pageView() const { return m_view; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Zoom { kFitWidth, kFitPage, kFixed };

  QAction* AddAction(const char* name, const char* text, void (PrintPreviewDialog::*slot)());
  void LayOut();
  void SetZoom(Zoom zoom, double scale = 0);
  void ZoomBy(double factor);
  void Refit();
  void UpdateControls();
  void GoToTypedPage();
  void SetOrientation(bool landscape);

  void First();
  void Previous();
  void Next();
  void Last();
  void FitWidth();
  void FitPage();
  void ZoomIn();
  void ZoomOut();
  void Portrait();
  void Landscape();
  void Print();

  QPrinter* m_printer;
  PreviewPages m_pages;
  PreviewPageView* m_view;
  QLineEdit* m_pageNumber;
  QLabel* m_pageCount;
  QLabel* m_zoomPercent;
  QAction* m_first = nullptr;
  QAction* m_previous = nullptr;
  QAction* m_next = nullptr;
  QAction* m_last = nullptr;
  QAction* m_portrait = nullptr;
  QAction* m_landscape = nullptr;
  Zoom m_zoom = Zoom::kFitWidth;
  bool m_printPressed = false;
};

}  // namespace quorvix::platform
