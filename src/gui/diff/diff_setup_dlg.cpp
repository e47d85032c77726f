/*
 * Gathers the question a comparison starts with and turns the answer into two opened versions.
 * LoadDiffSetup reads the last answer from the settings, the dialog's constructor puts it into the
 * controls, and Setup reads them back. On OK, accept checks that answer, then OpenDiffVersions
 * opens both sides into m_versions, from where the caller takes them once the dialog is accepted.
 * A failed check or open shows a message and leaves the dialog up. SaveDiffSetup writes the same
 * entries that LoadDiffSetup reads, so the two must be changed together.
 */
#include "gui/diff/diff_setup_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "core/diff/excluded_version.h"
#include "core/frame/profile.h"
#include "core/frame/settings_names.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::UiText;

namespace {

// QT_TRANSLATE_NOOP only marks a literal for translation and leaves it unchanged, so each of these
// texts has to go through UiText where it is shown.
constexpr char kTitle[] = QT_TRANSLATE_NOOP("Quorvix", "差分計測");
constexpr char kFoldersChoice[] = QT_TRANSLATE_NOOP("Quorvix", "2つのフォルダを比べる(&F)");
constexpr char kGitChoice[] =
    QT_TRANSLATE_NOOP("Quorvix", "gitリポジトリの2つのリビジョンを比べる(&G)");
constexpr char kOldFolderLabel[] = QT_TRANSLATE_NOOP("Quorvix", "旧フォルダ(&O):");
constexpr char kNewFolderLabel[] = QT_TRANSLATE_NOOP("Quorvix", "新フォルダ(&N):");
constexpr char kRepositoryLabel[] = QT_TRANSLATE_NOOP("Quorvix", "リポジトリ(&R):");
constexpr char kOldRevisionLabel[] = QT_TRANSLATE_NOOP("Quorvix", "旧リビジョン(&B):");
constexpr char kNewRevisionLabel[] = QT_TRANSLATE_NOOP("Quorvix", "新リビジョン(&A):");
constexpr char kWorkTreeHint[] =
    QT_TRANSLATE_NOOP("Quorvix", "リビジョンは、タグ・ブランチ・コミットなど。空欄は作業ツリー。");
constexpr char kIgnoreSpace[] =
    QT_TRANSLATE_NOOP("Quorvix", "行の中の空白とタブの違いを無視する(&I)");
constexpr char kBrowse[] = QT_TRANSLATE_NOOP("Quorvix", "参照...");
constexpr char kChooseFolder[] = QT_TRANSLATE_NOOP("Quorvix", "フォルダの選択");
constexpr char kNeedFolders[] = QT_TRANSLATE_NOOP("Quorvix", "比べる2つのフォルダを指定してください。");
constexpr char kNeedRepository[] =
    QT_TRANSLATE_NOOP("Quorvix", "リポジトリと旧リビジョンを指定してください。");
constexpr char kWorkTree[] = QT_TRANSLATE_NOOP("Quorvix", "(作業ツリー)");
constexpr char kCannotOpen[] = QT_TRANSLATE_NOOP("Quorvix", "%1 を開けません。\n%2");

QString Stored(Profile& profile, std::string_view entry) {
  return QString::fromStdString(profile.GetProfileString(kSectionDiff, entry, ""));
}

}  // namespace

// Opens the old side first and tries the new one only if that worked. *versions is assigned only
// when both are open, so a failure leaves what it held; *message is written only on failure.
bool OpenDiffVersions(const DiffSetup& setup, const ExclusionSettings& exclusion,
                      DiffVersions* versions, QString* message) {
  // One side: the version as the message and the window name it, and the
  // version itself or why it cannot be opened.
  const auto open = [&](const QString& folderOrRevision, QString* name) {
    // For git the location is the repository and the folder or revision argument goes into
    // where.revision; for folders that argument is itself the location.
    SideAddress where;
    where.git = setup.useGit;
    where.location = platform::PathBytes(setup.useGit ? setup.repository : folderOrRevision);
    QString named = folderOrRevision;
    if (setup.useGit) {
      where.revision = folderOrRevision.toStdString();
      *name = folderOrRevision.isEmpty() ? UiText(kWorkTree) : folderOrRevision;
      // The message needs the repository as well as the revision: repository "/work/app" with an
      // empty revision is named "/work/app (作業ツリー)", while *name stays "(作業ツリー)".
      named = setup.repository + QStringLiteral(" ") + *name;
    } else {
      *name = folderOrRevision;
    }
    std::string error;
    std::unique_ptr<VersionSource> side = OpenComparedVersion(where, exclusion, &error);
    // Both texts go into one arg call, which replaces %1 and %2 in a single pass. With chained
    // calls, a "%2" inside a path would be taken for the second placeholder.
    if (!side) *message = UiText(kCannotOpen).arg(named, QString::fromStdString(error));
    return side;
  };
  DiffVersions opened;
  opened.oldSide = open(setup.useGit ? setup.oldRevision : setup.oldFolder, &opened.oldName);
  if (!opened.oldSide) return false;
  opened.newSide = open(setup.useGit ? setup.newRevision : setup.newFolder, &opened.newName);
  if (!opened.newSide) return false;
  *versions = std::move(opened);
  return true;
}

DiffSetup LoadDiffSetup(Profile& profile) {
  DiffSetup setup;
  // Only a stored 1 selects git; a missing entry or any other number means folders.
  setup.useGit = profile.GetProfileInt(kSectionDiff, kEntryDiffUseGit, 0) == 1;
  setup.oldFolder = Stored(profile, kEntryDiffOldFolder);
  setup.newFolder = Stored(profile, kEntryDiffNewFolder);
  setup.repository = Stored(profile, kEntryDiffRepository);
  setup.oldRevision = Stored(profile, kEntryDiffOldRevision);
  setup.newRevision = Stored(profile, kEntryDiffNewRevision);
  setup.ignoreSpace = profile.GetProfileInt(kSectionDiff, kEntryDiffIgnoreSpace, 0) == 1;
  return setup;
}

// Stores the fields of both modes, whichever is in use, so switching modes next time still
// proposes the other mode's last values.
void SaveDiffSetup(Profile& profile, const DiffSetup& setup) {
  const auto put = [&](std::string_view entry, const QString& text) {
    profile.WriteProfileString(kSectionDiff, entry, text.toStdString());
  };
  profile.WriteProfileInt(kSectionDiff, kEntryDiffUseGit, setup.useGit ? 1 : 0);
  put(kEntryDiffOldFolder, setup.oldFolder);
  put(kEntryDiffNewFolder, setup.newFolder);
  put(kEntryDiffRepository, setup.repository);
  put(kEntryDiffOldRevision, setup.oldRevision);
  put(kEntryDiffNewRevision, setup.newRevision);
  profile.WriteProfileInt(kSectionDiff, kEntryDiffIgnoreSpace, setup.ignoreSpace ? 1 : 0);
}

// Copies the exclusion settings, since they are needed only when accept opens the versions.
CDiffSetupDlg::CDiffSetupDlg(const DiffSetup& setup, const ExclusionSettings& exclusion,
                             QWidget* parent)
    : QDialog(parent), m_exclusion(exclusion) {
  setWindowTitle(UiText(kTitle));
  auto* layout = new QVBoxLayout(this);

  m_folders = new QRadioButton(UiText(kFoldersChoice), this);
  m_folders->setObjectName(QString::fromLatin1(kFoldersButtonName));
  m_git = new QRadioButton(UiText(kGitChoice), this);
  m_git->setObjectName(QString::fromLatin1(kGitButtonName));

  auto* grid = new QGridLayout;
  // The next free grid row, shared with addLine, which advances it itself. The folder choice takes
  // row 0, its edits 1 and 2, the git choice 3, its edits 4 to 6 and the hint 7.
  int row = 0;
  // One labelled line: a label, an edit, and a 参照 button when `browse`.
  const auto addLine = [&](const char* label, const char* name, const QString& text, bool browse,
                           QList<QWidget*>* group) {
    auto* caption = new QLabel(UiText(label), this);
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(320);
    // The buddy makes the label's & shortcut move the focus to the edit.
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    *group << caption << edit;
    if (browse) {
      auto* button = new QPushButton(UiText(kBrowse), this);
      // The edit is captured by value because the local pointer is gone by the time the button is
      // clicked.
      connect(button, &QPushButton::clicked, this, [this, edit] { Browse(edit); });
      grid->addWidget(button, row, 2);
      *group << button;
    }
    ++row;
    return edit;
  };
  grid->addWidget(m_folders, row++, 0, 1, 3);
  m_oldFolder = addLine(kOldFolderLabel, kOldFolderName, setup.oldFolder, true, &m_folderControls);
  m_newFolder = addLine(kNewFolderLabel, kNewFolderName, setup.newFolder, true, &m_folderControls);
  grid->addWidget(m_git, row++, 0, 1, 3);
  m_repository =
      addLine(kRepositoryLabel, kRepositoryName, setup.repository, true, &m_gitControls);
  m_oldRevision =
      addLine(kOldRevisionLabel, kOldRevisionName, setup.oldRevision, false, &m_gitControls);
  m_newRevision =
      addLine(kNewRevisionLabel, kNewRevisionName, setup.newRevision, false, &m_gitControls);
  auto* hint = new QLabel(UiText(kWorkTreeHint), this);
  grid->addWidget(hint, row++, 1, 1, 2);
  // Added to the git group so that the hint is greyed out along with the revisions it explains.
  m_gitControls << hint;
  layout->addLayout(grid);

  m_ignoreSpace = new QCheckBox(UiText(kIgnoreSpace), this);
  m_ignoreSpace->setObjectName(QString::fromLatin1(kIgnoreSpaceName));
  m_ignoreSpace->setChecked(setup.ignoreSpace);
  layout->addWidget(m_ignoreSpace);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDiffSetupDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDiffSetupDlg::reject);
  layout->addWidget(buttons);

  (setup.useGit ? m_git : m_folders)->setChecked(true);
  // The two radio buttons share a parent and so exclude each other: either choice toggles
  // m_folders, and one connection is enough. It is made after the initial setChecked, hence the
  // direct call below.
  connect(m_folders, &QRadioButton::toggled, this, &CDiffSetupDlg::UpdateEnabling);
  UpdateEnabling();
}

CDiffSetupDlg::~CDiffSetupDlg() = default;

// Trims every text, so a field holding only spaces counts as empty in accept. Disabled edits are
// read too, which keeps the values of the mode not chosen.
DiffSetup CDiffSetupDlg::Setup() const {
  DiffSetup setup;
  setup.useGit = m_git->isChecked();
  setup.oldFolder = m_oldFolder->text().trimmed();
  setup.newFolder = m_newFolder->text().trimmed();
  setup.repository = m_repository->text().trimmed();
  setup.oldRevision = m_oldRevision->text().trimmed();
  setup.newRevision = m_newRevision->text().trimmed();
  setup.ignoreSpace = m_ignoreSpace->isChecked();
  return setup;
}

// Checks only the chosen mode's fields. An empty new revision passes, as it stands for the work
// tree, but the old revision must be given.
void CDiffSetupDlg::accept() {
  const DiffSetup setup = Setup();
  if (!setup.useGit) {
    if (setup.oldFolder.isEmpty() || setup.newFolder.isEmpty()) {
      platform::ShowMessage(UiText(kNeedFolders), this);
      return;
    }
  } else if (setup.repository.isEmpty() || setup.oldRevision.isEmpty()) {
    platform::ShowMessage(UiText(kNeedRepository), this);
    return;
  }
  QString message;
  // Opening comes before QDialog::accept, so an accepted dialog has both versions in m_versions.
  if (!OpenDiffVersions(setup, m_exclusion, &m_versions, &message)) {
    platform::ShowMessage(message, this);
    return;
  }
  QDialog::accept();
}

void CDiffSetupDlg::UpdateEnabling() {
  const bool git = m_git->isChecked();
  for (QWidget* control : m_folderControls) control->setEnabled(!git);
  for (QWidget* control : m_gitControls) control->setEnabled(git);
}

void CDiffSetupDlg::Browse(QLineEdit* edit) {
  const QString folder = platform::GetExistingFolderPath(this, UiText(kChooseFolder));
  // An empty result means no folder was chosen, and the text already in the edit is kept.
  if (!folder.isEmpty()) edit->setText(folder);
}

}  // namespace quorvix
