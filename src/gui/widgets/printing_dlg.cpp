/*
 * Shows the progress of a print job and gathers the wish to stop it in one flag. The button and
 * reject() only set that flag; nothing here closes the dialog or ends the job. The caller learns
 * of the wish from the result of PrintingPage() or from cancelled(), and has to stop by itself.
 */
#include "gui/widgets/printing_dlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/termination_signals.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::UiText;

CPrintingDlg::CPrintingDlg(const QString& documentName, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(UiText(QT_TRANSLATE_NOOP("Quorvix", "印刷中")));
  setWindowModality(Qt::WindowModal);
  auto* document = new QLabel(documentName, this);
  document->setObjectName(QString::fromLatin1(kDocumentLabelName));
  // Plain text keeps a name that looks like markup from being rendered as rich text.
  document->setTextFormat(Qt::PlainText);
  m_pageLabel = new QLabel(this);
  m_pageLabel->setObjectName(QString::fromLatin1(kPageLabelName));
  auto* cancel = new QPushButton(UiText(QT_TRANSLATE_NOOP("Quorvix", "中止")), this);
  cancel->setObjectName(QString::fromLatin1(kCancelButtonName));
  connect(cancel, &QPushButton::clicked, this, [this] { m_bCancelled = true; });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(document, 0, Qt::AlignHCenter);
  layout->addWidget(m_pageLabel, 0, Qt::AlignHCenter);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  setMinimumWidth(fontMetrics().averageCharWidth() * 40);
}

CPrintingDlg::~CPrintingDlg() = default;

bool CPrintingDlg::PrintingPage(int page) {
  if (!isVisible()) show();
  m_pageLabel->setText(UiText(QT_TRANSLATE_NOOP("Quorvix", "%1 ページを印刷中")).arg(page));
  // Delivers waiting clicks and keys, so a cancel made by now already shows in this result.
  QCoreApplication::processEvents();
  return !cancelled();
}

bool CPrintingDlg::cancelled() const { return m_bCancelled || platform::TerminationRequested(); }

// QDialog::reject() is not called, as it would hide the dialog while the job is still finishing
// its page.
void CPrintingDlg::reject() { m_bCancelled = true; }

}  // namespace quorvix
