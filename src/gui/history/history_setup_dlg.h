// The question a history chart starts with: which repository, which range
// of its history (empty: the first-parent line of HEAD) and which commits
// of it become points (every commit, the tagged ones, every Nth, the last
// of each month or week). What was asked last is remembered in the
// settings (section "History") and proposed the next time.
#pragma once

#include <QDialog>
#include <QString>

#include "core/history/history_run.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quorvix {

class Profile;

struct HistorySetup {
  QString repository;
  QString range;  // "", "REV" or "FROM..TO"
  PointChoice choice = PointChoice::kEveryCommit;
  int every = 10;  // N of PointChoice::kEveryNth

  // The selection the core takes.
  PointSelection Points() const;
};

// The last setup stored in `profile`, and storing one. A stored choice or N
// out of range reads as the default.
HistorySetup LoadHistorySetup(Profile& profile);
void SaveHistorySetup(Profile& profile, const HistorySetup& setup);

class CHistorySetupDlg : public QDialog {
  Q_OBJECT

 public:
  // objectNames of the controls, for tests.
  static constexpr char kRepositoryName[] = "historyRepository";
  static constexpr char kRangeName[] = "historyRange";
  static constexpr char kPointsName[] = "historyPoints";
  static constexpr char kEveryName[] = "historyEvery";

  CHistorySetupDlg(const HistorySetup& setup, QWidget* parent);
  ~CHistorySetupDlg() override;

  // What the controls hold now.
  HistorySetup Setup() const;

 protected:
  // Accepts only an existing folder as the repository; otherwise says so
  // and stays open. (Whether it is a repository the run itself tells.)
  void accept() override;

 private:
  void UpdateEnabling();

  QLineEdit* m_repository;
  QLineEdit* m_range;
  QComboBox* m_points;
  QSpinBox* m_every;
};

}  // namespace quorvix
