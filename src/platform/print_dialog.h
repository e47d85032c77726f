// The print dialog and the print preview. Tests install a PrintDialogHook:
// the dialog is then answered from the hook, and the preview draws its
// pages once, straight onto the given printer (a PDF printer in tests).
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/preview_pages.h"

class QPrinter;
class QWidget;

namespace quorvix::platform {

// Runs the print dialog on `printer` (whose settings the user may change).
// Returns true when the user chose to print, false when cancelled.
// REQUIRES: printer != nullptr.
bool RunPrintDialog(QPrinter* printer, QWidget* parent);

// Runs the print preview modally (PrintPreviewDialog, through
// RunModalDialog): `pages` are laid out on `printer` and drawn as they come
// into view. The orientation chosen there is set on `printer`. When
// `onPrintButton` is given, the preview's print button closes the preview
// and then calls it (the program prints through its own print command);
// otherwise the preview has no print button. REQUIRES: printer != nullptr.
void RunPrintPreview(QPrinter* printer, const PreviewPages& pages, QWidget* parent,
                     const std::function<void()>& onPrintButton = {});

// Prepares `printer` for printing without a dialog: the printer named
// `printerName`, or the system's default printer when it is empty.
// Returns false when there is no such printer.
bool PrepareDirectPrinter(QPrinter* printer, const QString& printerName);

// While alive, replaces the print dialog and the preview; hooks nest.
class PrintDialogHook {
 public:
  // `onFailure` is told when a print dialog appears with no queued answer,
  // and at destruction when queued answers were never used.
  explicit PrintDialogHook(std::function<void(const QString&)> onFailure);
  ~PrintDialogHook();
  PrintDialogHook(const PrintDialogHook&) = delete;
  PrintDialogHook& operator=(const PrintDialogHook&) = delete;

  // Queues the answer of the next print dialog (true: print).
  void Expect(bool accept);
  // Makes the next previews press their print button after drawing.
  void PressPrintInPreview(bool press = true) { m_pressPrint = press; }
  // What the user does in the next previews, after the pages are drawn:
  // `choose` changes the preview's printer (the orientation, say).
  void ChooseInPreview(std::function<void(QPrinter*)> choose) {
    m_previewChoice = std::move(choose);
  }
  const std::function<void(QPrinter*)>& previewChoice() const { return m_previewChoice; }
  // Makes printing under the hook write a PDF file at `path`: after an
  // accepted print dialog, in the preview, and when printing without a
  // dialog (where an empty path means there is no printer). Printer names
  // asked for are recorded.
  void SetPrintFile(const QString& path) { m_printFile = path; }
  const QString& printFile() const { return m_printFile; }
  const QStringList& printerNames() const { return m_printerNames; }
  bool pressPrint() const { return m_pressPrint; }
  void RecordPrinterName(const QString& name) { m_printerNames << name; }

  int dialogsShown() const { return m_dialogs; }
  int previewsShown() const { return m_previews; }

  bool AnswerDialog();
  void CountPreview() { ++m_previews; }

 private:
  std::function<void(const QString&)> m_onFailure;
  std::deque<bool> m_answers;
  int m_dialogs = 0;
  int m_previews = 0;
  bool m_pressPrint = false;
  std::function<void(QPrinter*)> m_previewChoice;
  QString m_printFile;
  QStringList m_printerNames;
  PrintDialogHook* m_previous;
};

}  // namespace quorvix::platform
