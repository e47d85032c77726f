// The print dialog and the print preview. Tests install a PrintDialogHook:
// the dialog is then answered from the hook, and the preview draws its
// pages once, straight onto the given printer (a PDF printer in tests).
#pragma once

#include <QString>
#include <deque>
#include <functional>

class QPrinter;
class QWidget;

namespace quorvix::platform {

// Runs the print dialog on `printer` (whose settings the user may change).
// Returns true when the user chose to print, false when cancelled.
// REQUIRES: printer != nullptr.
bool RunPrintDialog(QPrinter* printer, QWidget* parent);

// Runs the print preview modally; `paint` draws every page on the printer
// it is given, as for printing. REQUIRES: printer != nullptr.
void RunPrintPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint,
                     QWidget* parent);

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

  int dialogsShown() const { return m_dialogs; }
  int previewsShown() const { return m_previews; }

  bool AnswerDialog();
  void CountPreview() { ++m_previews; }

 private:
  std::function<void(const QString&)> m_onFailure;
  std::deque<bool> m_answers;
  int m_dialogs = 0;
  int m_previews = 0;
  PrintDialogHook* m_previous;
};

}  // namespace quorvix::platform
