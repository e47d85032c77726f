// The question a comparison starts with: which two versions. Either two
// folders, or a git repository and two of its revisions (an empty revision
// is the work tree as it is on disk). What was asked last is remembered in
// the settings and proposed the next time. The dialog opens both versions
// before it closes, so a version that cannot be opened is said while the
// answer can still be corrected.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "core/diff/version_source.h"
#include "core/measure/walk_exclusion.h"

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

// Both versions of a comparison, opened without what the exclusion
// settings leave out.
struct DiffVersions {
  std::unique_ptr<VersionSource> oldSide;
  std::unique_ptr<VersionSource> newSide;
  QString oldName;  // as the window names them: a folder, a revision,
  QString newName;  // or "(作業ツリー)"
};

// Opens the two versions `setup` names, each side without what `exclusion`
// leaves out. When one cannot be opened (no such folder, no repository, no
// such revision, a bad pattern), returns false with *message in the one form
// every such case is said in: "<the version> を開けません。\n<why>".
bool OpenDiffVersions(const DiffSetup& setup, const ExclusionSettings& exclusion,
                      DiffVersions* versions, QString* message);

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

  // `exclusion`: what the comparison leaves out on both sides.
  CDiffSetupDlg(const DiffSetup& setup, const ExclusionSettings& exclusion, QWidget* parent);
  ~CDiffSetupDlg() override;

  // What the controls hold now.
  DiffSetup Setup() const;
  // After the dialog was accepted: the two versions it opened.
  DiffVersions TakeVersions() { return std::move(m_versions); }

 protected:
  // Accepts only a complete question whose versions both open: both
  // folders, or a repository and an old revision. Otherwise says what is
  // missing or which version cannot be opened, and stays open.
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
  ExclusionSettings m_exclusion;
  DiffVersions m_versions;
};

}  // namespace quorvix
