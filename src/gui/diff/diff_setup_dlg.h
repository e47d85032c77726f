// The question a comparison starts with: which two versions. Either two
// folders, or a git repository and two of its revisions (an empty revision
// is the work tree as it is on disk). What was asked last is remembered in
// the settings and proposed the next time.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace quorvix {

class Profile;

struct DiffSetup {
  bool useGit = false;
  QString oldFolder;
  QString newFolder;
  QString repository;
  QString oldRevision;
  QString newRevision;  // empty: the work tree
  bool ignoreSpace = false;
};

// The last setup stored in `profile` (section "Diff"), and storing one.
DiffSetup LoadDiffSetup(Profile& profile);
void SaveDiffSetup(Profile& profile, const DiffSetup& setup);

class CDiffSetupDlg : public QDialog {
  Q_OBJECT

 public:
  // objectNames of the controls, for tests.
  static constexpr char kFoldersButtonName[] = "foldersButton";
  static constexpr char kGitButtonName[] = "gitButton";
  static constexpr char kOldFolderName[] = "oldFolder";
  static constexpr char kNewFolderName[] = "newFolder";
  static constexpr char kRepositoryName[] = "repository";
  static constexpr char kOldRevisionName[] = "oldRevision";
  static constexpr char kNewRevisionName[] = "newRevision";
  static constexpr char kIgnoreSpaceName[] = "ignoreSpace";

  CDiffSetupDlg(const DiffSetup& setup, QWidget* parent);
  ~CDiffSetupDlg() override;

  // What the controls hold now.
  DiffSetup Setup() const;

 protected:
  // Accepts only a complete question: both folders, or a repository and an
  // old revision. Otherwise says what is missing and stays open.
  void accept() override;

 private:
  void UpdateEnabling();
  void Browse(QLineEdit* edit);

  QRadioButton* m_folders;
  QRadioButton* m_git;
  QLineEdit* m_oldFolder;
  QLineEdit* m_newFolder;
  QLineEdit* m_repository;
  QLineEdit* m_oldRevision;
  QLineEdit* m_newRevision;
  QCheckBox* m_ignoreSpace;
  QList<QWidget*> m_folderControls;
  QList<QWidget*> m_gitControls;
};

}  // namespace quorvix
