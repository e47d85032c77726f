#include "gui/list/quorvix_view.h"

#include <vector>

#include "core/list/row_text.h"
#include "gui/app/quorvix_app.h"
#include "gui/list/result_list_model.h"
#include "platform/message_box.h"

namespace quorvix {

CQuorvixView::CQuorvixView(CQuorvixApp& app, QWidget* parent) : CListViewEx(parent), m_app(app) {
  setObjectName(QStringLiteral("resultView"));
  // A click, a key or a selection made by a command all change what the
  // total may be asked for.
  connect(this, &CListViewEx::selectionInputHandled, this, &CQuorvixView::RecordSelectedCount);
}

CQuorvixView::~CQuorvixView() = default;

void CQuorvixView::OnInitialUpdate() { OnUpdate(); }

void CQuorvixView::OnUpdate() {
  Measurement record;
  record.m_strPath = m_app.m_strPath;
  record.m_fileStatus = m_app.m_fileStatus;
  record.m_nAllSteps = m_app.m_nAllSteps;
  record.m_nEffectiveSteps = m_app.m_nEffectiveSteps;
  record.m_nCommentLines = m_app.m_nCommentLines;
  const int32_t nLaunchMode = m_app.m_nLaunchMode;
  std::vector<std::string> sourceFiles;

  if (m_app.m_bColumnsSet != 1) {
    ApplyColumnWidths(ColumnWidthTable());
    m_app.m_bColumnsSet = 1;
  }

  if (nLaunchMode == kWorkspaceLaunchMode)
    CountWorkspace(m_app.m_strWorkspacePath, nLaunchMode, &sourceFiles, this);

  if (m_app.m_bNewResult == 1) {
    if (nLaunchMode == 1) {
      Rows().AppendRow(MakeRowTexts(record));
    } else {
      // A project import would deliver its measurements here, C taken from
      // the waiting measurement. It delivers none, so the waiting
      // measurement is dropped.
      while (NextProjectResult(&record.m_strPath, &record.m_fileStatus, &record.m_nAllSteps,
                               &record.m_nEffectiveSteps) >= 1) {
        Rows().AppendRow(MakeRowTexts(record));
      }
    }
    m_app.m_bNewResult = 0;
  }

  RecordSelectedCount();
}

void CQuorvixView::OnActivateView(bool) {
  // Before the first update the columns do not hold the widths in use yet.
  if (m_app.m_bColumnsSet == 1) CaptureColumnWidths();
}

void CQuorvixView::RecordSelectedCount() {
  m_app.m_nSelCount = static_cast<uint32_t>(SelectedCount());
}

void CQuorvixView::WorkspaceUnreadable(const std::string&, const CountOutcome&) {
  platform::ShowMessage(QString::fromUtf8(kWorkspaceAccessMessage.data(),
                                          static_cast<qsizetype>(kWorkspaceAccessMessage.size())));
}

}  // namespace quorvix
