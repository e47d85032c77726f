// The printing dialog, shown while a print job runs: the document's name,
// the page being printed, and "中止", which ends the job after the page in
// hand (so does closing the dialog, Esc, or a termination signal). It is
// modal to the window: the list cannot change under the job.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace quorvix {

class CPrintingDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kObjectName[] = "printingDlg";
  static constexpr char kDocumentLabelName[] = "documentLabel";
  static constexpr char kPageLabelName[] = "pageLabel";
  static constexpr char kCancelButtonName[] = "cancelButton";

  CPrintingDlg(const QString& documentName, QWidget* parent);
  ~CPrintingDlg() override;

  // Shows `page` as the page being printed and lets the dialog take its
  // events. Returns false once the job is to stop.
  bool PrintingPage(int page);

  bool cancelled() const;

 protected:
  void reject() override;  // Esc and the close box cancel

 private:
  QLabel* m_pageLabel;
  bool m_bCancelled = false;
};

}  // namespace quorvix
