#include "gui/app/quorvix_app.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

#include "core/listfile/quor_element.h"
#include "core/measure/dispatch.h"
#include "core/measure/folder_walk.h"
#include "core/measure/long_path.h"
#include "core/measure/ordered_measure.h"
#include "core/measure/step_counter.h"
#include "gui/app/about_dlg.h"
#include "gui/app/walk_progress.h"
#include "gui/diff/diff_frame.h"
#include "gui/diff/diff_setup_dlg.h"
#include "gui/history/history_frame.h"
#include "gui/history/history_setup_dlg.h"
#include "gui/frame/main_frame.h"
#include "gui/frame/quorvix_view.h"
#include "gui/widgets/font_substitution.h"
#include "platform/app_identity.h"
#include "platform/automation_registration.h"
#include "platform/command_ids.h"
#include "platform/command_table.h"
#include "platform/document_opener.h"
#include "platform/drop_handler.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/path_text.h"
#include "platform/recent_file_list.h"
#include "platform/settings_profile.h"
#include "platform/termination_signals.h"
#include "platform/ui_language.h"
#include "platform/ui_text.h"

namespace quorvix {

using namespace platform;

namespace {

// Shown when a file to be measured cannot be opened.
constexpr char kFileAccessMessage[] =
    QT_TRANSLATE_NOOP("Quorvix", "ファイルにアクセスできません。");
constexpr char kSettingsNotSavedMessage[] =
    QT_TRANSLATE_NOOP("Quorvix", "設定を保存できませんでした。\n%1");
// Shown (with the path and the cause) when a file fails part way through
// being read: the count would be wrong, so the file gets no row.
constexpr char kOpenListRecountTitle[] =
    QT_TRANSLATE_NOOP("Quorvix", "保存した一覧ファイルを開く（再計算あり）");
constexpr char kFileReadFailedMessage[] =
    QT_TRANSLATE_NOOP("Quorvix", "%1\nﾌｧｲﾙの読み込み中にｴﾗｰが発生しました。(%2)");

// Keeps `chooser` as the app's chooser for as long as it lives, so that every
// file of one walk or one list is decided by the same rules.
class ChooserScope {
 public:
  ChooserScope(const SyntaxChooser*& slot, const SyntaxChooser* chooser)
      : m_slot(slot), m_previous(slot) {
    m_slot = chooser;
  }
  ~ChooserScope() { m_slot = m_previous; }
  ChooserScope(const ChooserScope&) = delete;
  ChooserScope& operator=(const ChooserScope&) = delete;

 private:
  const SyntaxChooser*& m_slot;
  const SyntaxChooser* m_previous;
};

// Whether `path` names something that exists and is not a folder.
bool IsNonFolder(const std::string& path) {
  struct stat st {};
  return StatAnyLength(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

CQuorvixApp::CQuorvixApp() = default;

CQuorvixApp::~CQuorvixApp() {
  // The window goes before the command table and the lists it uses.
  m_pMainWnd.reset();
}

CQuorvixView* CQuorvixApp::view() const { return m_pMainWnd ? m_pMainWnd->view() : nullptr; }

bool CQuorvixApp::InitInstance(const QStringList& arguments) {
  QCoreApplication::setOrganizationName(QString::fromUtf8(kOrganisationName));
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
  m_translations = std::make_unique<Translations>(UserUiLanguage());
  // No display name: the platform would append it to every dialog's
  // caption, and the captions are the program's own.
  InstallFontSubstitutions();

  m_commandTable = std::make_unique<CommandTable>();
  m_recentFiles = std::make_unique<RecentFileList>();
  {
    SettingsProfile profile;
    m_recentFiles->Load(profile);
  }
  m_recentFiles->SetOpenFunction(
      [this](const QString& path) { return OpenDocumentFile(PathBytes(path)) != nullptr; });

  m_cmdInfo = ParseCommandLine(arguments);
  if (m_cmdInfo.isAutomationStart()) return true;  // no window; waits to be told to quit

  QString workspacePath;
  if (ParseWorkspaceSwitch(RawCommandText(arguments), &workspacePath)) {
    m_nLaunchMode = kWorkspaceLaunchMode;
    m_strWorkspacePath = PathBytes(workspacePath);
  }

  {
    SettingsProfile profile;
    if (m_cmdInfo.shellCommand == ShellCommand::kAppUnregister) {
      UnregisterAutomation(profile);
      m_nExitCode = 0;
      return false;
    }
    RegisterAutomation(profile);
  }

  CreateMainWindow();
  const bool print = m_cmdInfo.shellCommand == ShellCommand::kFilePrint ||
                     m_cmdInfo.shellCommand == ShellCommand::kFilePrintTo;
  if (print) {
    // Print the list the arguments give, without showing the window, then end.
    OpenCommandLinePaths();
    const bool printed = !TerminationRequested() &&
                         view()->PrintDirect(m_cmdInfo.shellCommand == ShellCommand::kFilePrintTo
                                                 ? m_cmdInfo.printerName
                                                 : QString());
    m_nExitCode = printed ? 0 : 1;
    return false;
  }

  for (QWidget* target : {static_cast<QWidget*>(m_pMainWnd.get()), static_cast<QWidget*>(view())})
    DropHandler::Install(target,
                         [this](const QString& path) { OpenDocumentFile(PathBytes(path)); });
  m_pMainWnd->show();
  m_commandTable->RequestUpdate();
  // The window is up before the paths are measured, so a folder's walk
  // shows its progress and can be stopped like a dropped folder's.
  if (m_cmdInfo.shellCommand == ShellCommand::kFileOpen) {
    QCoreApplication::processEvents();
    OpenCommandLinePaths();
  }
  return !TerminationRequested();
}

void CQuorvixApp::OpenCommandLinePaths() {
  // Measured like any path the user opens; a failure has shown its
  // message and leaves the empty window. A termination signal stops here.
  OpenDocumentFile(PathBytes(m_cmdInfo.fileName));
  for (const QString& more : m_cmdInfo.moreFileNames) {
    if (TerminationRequested()) return;
    OpenDocumentFile(PathBytes(more));
  }
}

void CQuorvixApp::CreateMainWindow() {
  m_pMainWnd = std::make_unique<CMainFrame>(*this, *m_commandTable);
  m_opener = std::make_unique<DocumentOpener>(
      m_recentFiles.get(),
      DocumentOpener::Callbacks{[this] {
                                  m_pMainWnd->raise();
                                  m_pMainWnd->activateWindow();
                                },
                                [this](const QString& title) {
                                  // During a walk only the latest title is shown, at each flush.
                                  if (m_bWalking)
                                    m_strPendingTitle = title;
                                  else
                                    m_pMainWnd->setWindowTitle(title);
                                },
                                [this] { m_pMainWnd->view()->OnInitialUpdate(); }});
  BuildCommandMap();
  m_pMainWnd->OnCreate();
  m_commandTable->SetRoute({&m_pMainWnd->view()->commandTarget(), &m_pMainWnd->commandTarget(),
                            &m_appCommands, m_recentFiles.get()});
  // The empty document: the view's first update sets up its columns.
  m_opener->NewDocument();
}

void CQuorvixApp::BuildCommandMap() {
  m_appCommands.On(kCmdAbout, [this] { OnAppAbout(); });
  m_appCommands.On(kCmdFileOpen, [this] { OnFileOpen(); });
  m_appCommands.On(kCmdOpenFolder, [this] { OnFileOpenFolder(); });
  m_appCommands.On(kCmdOpenListRecount, [this] { OnOpenListRecount(); });
  m_appCommands.On(kCmdDiffCount, [this] { OnDiffCount(); });
  m_appCommands.On(kCmdHistoryChart, [this] { OnHistoryChart(); });
  m_appCommands.On(kCmdExit, [this] {
    if (m_pMainWnd) m_pMainWnd->close();
  });
}

void CQuorvixApp::OnDiffCount() {
  SettingsProfile profile;
  // The dialog opens both versions, leaving out on each side what the
  // exclusion settings leave out of a walk.
  CDiffSetupDlg dialog(LoadDiffSetup(profile), m_exclusion, m_pMainWnd.get());
  if (platform::RunModalDialog(dialog) != QDialog::Accepted) return;
  const DiffSetup setup = dialog.Setup();
  SaveDiffSetup(profile, setup);
  DiffVersions versions = dialog.TakeVersions();
  if (!versions.oldSide || !versions.newSide) return;
  // The comparison takes its files by the mode and the lists in use now.
  auto* frame = new CDiffFrame(m_pMainWnd.get());
  frame->Start(std::move(versions), setup, Targets());
  frame->show();
}

void CQuorvixApp::OnHistoryChart() {
  SettingsProfile profile;
  CHistorySetupDlg dialog(LoadHistorySetup(profile), m_pMainWnd.get());
  if (platform::RunModalDialog(dialog) != QDialog::Accepted) return;
  const HistorySetup setup = dialog.Setup();
  SaveHistorySetup(profile, setup);
  // The history counts its files by the main window's settings as they
  // stand now: the mode, the lists, the languages and the exclusions.
  auto* frame = new CHistoryFrame(m_pMainWnd.get());
  frame->Start(setup, Targets(), m_exclusion);
  frame->show();
}

int CQuorvixApp::ExitInstance() {
  if (m_bExited) return m_nExitCode;
  m_bExited = true;
  if (m_pMainWnd) {
    m_commandTable->SetRoute({});
    m_pMainWnd->OnDestroy();
    m_pMainWnd->hide();
  }
  if (m_recentFiles && !isAutomationStart() &&
      m_cmdInfo.shellCommand != ShellCommand::kAppUnregister) {
    SettingsProfile profile;
    m_recentFiles->Save(profile);
    // The window's settings went to the same file just before: one message
    // when it cannot take them, instead of losing them without a word.
    if (!profile.Sync()) ShowMessage(UiText(kSettingsNotSavedMessage).arg(profile.fileName()));
  }
  m_pExt.reset();
  m_pVbExt.reset();
  m_pOpExt.reset();
  return m_nExitCode;
}

TargetSelection CQuorvixApp::Targets() const {
  TargetSelection targets;
  targets.lang = m_nLang;
  if (m_pExt) targets.cFamily = *m_pExt;
  if (m_pOpExt) targets.objectPascal = *m_pOpExt;
  if (m_pVbExt) targets.vbScript = *m_pVbExt;
  targets.languages = m_languages;
  return targets;
}

CQuorvixDoc* CQuorvixApp::OpenDocumentFile(const std::string& path) {
  m_strPath = path;
  if (m_languages.enabled) return OpenChosenFile(path);
  const Dispatch dispatch = DispatchPath(path, m_nLang, *m_pExt, *m_pOpExt);
  if (dispatch == Dispatch::kFolder) {
    MeasureFolder(path);
    m_bNewResult = 0;
    return nullptr;
  }
  if (dispatch == Dispatch::kNotMeasured) {
    m_bNewResult = 0;
    return OpenAsDocument(path);
  }

  m_nEffectiveSteps = 0;
  m_nAllSteps = 0;
  CStepCounter counter;
  CountOutcome outcome;
  float result = 0;
  if (dispatch == Dispatch::kCFamily && m_languages.cEscapes) {
    // The opt-in standard C escapes (解析対象 → 標準Cのエスケープ).
    StepCounts counts;
    result = counter.Count(Syntax::kCFamilyEscapes, m_strPath, &m_fileStatus, &counts, &outcome,
                           &m_readBuffer);
    if (result == 0) {
      m_nAllSteps = counts.nAll;
      m_nEffectiveSteps = counts.nEffective;
      m_nCommentLines = counts.nComment;
    }
  } else {
    result =
        dispatch == Dispatch::kCFamily
            ? counter.CountCFamily(m_strPath, &m_fileStatus, &m_nAllSteps, &m_nEffectiveSteps,
                                   &m_nCommentLines, &outcome, &m_readBuffer)
            : counter.CountObjectPascal(m_strPath, &m_fileStatus, &m_nAllSteps, &m_nEffectiveSteps,
                                        &m_nCommentLines, &outcome, &m_readBuffer);
  }
  if (result < 0) {
    ShowCountFailure(path, outcome);
    return nullptr;
  }
  m_bNewResult = 1;
  return OpenAsDocument(path);
}

CQuorvixDoc* CQuorvixApp::OpenChosenFile(const std::string& path) {
  // A name without an extension is still a folder to walk, unless it names
  // a file (a Makefile, a script whose #! line names its language), which is
  // then treated as a walk treats the same file.
  if (TakeExtension(path).empty() && !IsNonFolder(path)) {
    MeasureFolder(path);
    m_bNewResult = 0;
    return nullptr;
  }
  std::optional<SyntaxChooser> ownChooser;
  const SyntaxChooser& chooser = m_pChooser ? *m_pChooser : ownChooser.emplace(Targets());
  const std::optional<Syntax> syntax = chooser.ForFile(path);
  if (!syntax) {
    m_bNewResult = 0;
    return OpenAsDocument(path);
  }

  m_nEffectiveSteps = 0;
  m_nAllSteps = 0;
  CStepCounter counter;
  CountOutcome outcome;
  StepCounts counts;
  if (counter.Count(*syntax, path, &m_fileStatus, &counts, &outcome, &m_readBuffer, &chooser) < 0) {
    // A #! line that names no language measured: a file nothing takes.
    if (outcome.failure == CountFailure::kNoSyntax) {
      m_bNewResult = 0;
      return OpenAsDocument(path);
    }
    ShowCountFailure(path, outcome);
    return nullptr;
  }
  m_nAllSteps = counts.nAll;
  m_nEffectiveSteps = counts.nEffective;
  m_nCommentLines = counts.nComment;
  m_bNewResult = 1;
  return OpenAsDocument(path);
}

CQuorvixDoc* CQuorvixApp::OpenAsDocument(const std::string& path) {
  if (!m_opener) return nullptr;
  return m_opener->OpenDocument(PathText(path)) ? &m_document : nullptr;
}

void CQuorvixApp::ShowCountFailure(const std::string& path, const CountOutcome& outcome) {
  if (outcome.failure == CountFailure::kReadError) {
    ShowFileError(UiText(kFileReadFailedMessage)
                      .arg(PathText(path), QString::fromLocal8Bit(std::strerror(outcome.error))));
  } else {
    ShowMessage(UiText(kFileAccessMessage));
  }
}

void CQuorvixApp::MeasureFolder(std::string folder) {
  // What the exclusion settings leave out (除外設定); with all of them off,
  // or rules that cannot be set up, the walk takes every file.
  std::unique_ptr<WalkExclusion> exclusion;
  WalkHooks hooks;
  if (m_exclusion.Any()) {
    std::string ignored;
    exclusion = WalkExclusion::Make(m_exclusion, folder, &ignored);
    if (exclusion)
      hooks.skip = [&exclusion](const std::string& relative, bool isFolder) {
        return exclusion->Skip(relative, isFolder);
      };
  }
  // With the other languages on, one chooser decides every file of the walk.
  std::optional<SyntaxChooser> ownChooser;
  const SyntaxChooser* chooser = m_pChooser;
  if (m_languages.enabled && chooser == nullptr) chooser = &ownChooser.emplace(Targets());
  const ChooserScope scope(m_pChooser, chooser);
  if (m_bWalking || !m_opener) {
    // A walk inside a walk (or before the window exists) goes file by file.
    WalkFolder(
        folder,
        [this](const std::string& file) {
          OpenDocumentFile(file);
          return true;
        },
        hooks);
    return;
  }
  // The files are counted on worker threads while this thread takes the
  // results in walk order and does for each exactly what opening it alone
  // would do. The lists and the mode cannot change during the walk (the
  // window takes no input), so the workers' choice of counter is the one
  // OpenDocumentFile would make.
  const ExtList cFamily = *m_pExt;
  const ExtList objectPascal = *m_pOpExt;
  const int32_t lang = m_nLang;
  const bool cEscapes = m_languages.cEscapes;
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  OrderedMeasurer measurer(threads, 4096, chooser);
  std::thread producer([&] {
    WalkFolder(
        folder,
        [&](const std::string& file) {
          if (chooser != nullptr) {
            const std::optional<Syntax> syntax = chooser->ForFile(file);
            return syntax ? measurer.Add(file, *syntax) : measurer.AddProbe(file);
          }
          switch (DispatchPath(file, lang, cFamily, objectPascal)) {
            case Dispatch::kCFamily:
              return measurer.Add(file, cEscapes ? Syntax::kCFamilyEscapes : Syntax::kCFamily);
            case Dispatch::kObjectPascal:
              return measurer.Add(file, Syntax::kObjectPascal);
            default:
              return measurer.AddProbe(file);
          }
        },
        hooks);
    measurer.Close();
  });

  m_bWalking = true;
  CQuorvixView* listView = view();
  listView->BeginBatch();
  {
    WalkProgress progress(m_pMainWnd.get());
    MeasureResult result;
    long files = 0;
    while (!progress.cancelled() && measurer.Next(&result)) {
      if (chooser != nullptr)
        ApplyChosenWalkResult(result);
      else
        ApplyWalkResult(result, DispatchPath(result.measurement.m_strPath, lang, cFamily,
                                             objectPascal) == Dispatch::kFolder);
      ++files;
      if (progress.Due()) {
        FlushWalkEffects();
        const std::string& path = result.measurement.m_strPath;
        progress.Update(files, PathText(path.substr(0, path.find_last_of('/'))));
      }
    }
    measurer.Cancel();
    producer.join();
    FlushWalkEffects();
  }
  listView->EndBatch();
  m_bWalking = false;
}

void CQuorvixApp::ApplyWalkResult(const MeasureResult& result, bool takenForFolder) {
  const std::string& path = result.measurement.m_strPath;
  m_strPath = path;
  if (takenForFolder) {
    // A file without an extension is taken for a folder, which it is not:
    // it yields nothing.
    m_bNewResult = 0;
    return;
  }
  std::optional<FileIdentity> identity;
  if (!result.counted) {
    m_bNewResult = 0;
    identity = result.probe;
  } else {
    m_nEffectiveSteps = 0;
    m_nAllSteps = 0;
    if (!result.ok()) {
      ShowCountFailure(path, result.outcome);
      return;
    }
    const Measurement& m = result.measurement;
    m_fileStatus = m.m_fileStatus;
    m_nAllSteps = m.m_nAllSteps;
    m_nEffectiveSteps = m.m_nEffectiveSteps;
    m_nCommentLines = m.m_nCommentLines;
    m_bNewResult = 1;
    identity = m.m_fileStatus.m_identity;  // the counter opened it for reading
  }
  m_opener->OpenDocumentProbed(PathText(path), identity);
}

void CQuorvixApp::ApplyChosenWalkResult(const MeasureResult& result) {
  if (result.counted && result.outcome.failure == CountFailure::kNoSyntax) {
    // A #! line that names no language measured: a file nothing takes, as
    // OpenChosenFile treats it. The worker kept no identity, so the document
    // opens the file itself.
    const std::string& path = result.measurement.m_strPath;
    m_strPath = path;
    m_nEffectiveSteps = 0;
    m_nAllSteps = 0;
    m_bNewResult = 0;
    m_opener->OpenDocument(PathText(path));
    return;
  }
  // A walk lists files: none is taken for a folder.
  ApplyWalkResult(result, false);
}

void CQuorvixApp::FlushWalkEffects() {
  view()->FlushPendingRows();
  if (!m_strPendingTitle.isEmpty()) {
    m_pMainWnd->setWindowTitle(m_strPendingTitle);
    m_strPendingTitle.clear();
  }
}

void CQuorvixApp::OnAppAbout() {
  CAboutDlg dialog(m_pMainWnd.get());
  RunModalDialog(dialog);
}

void CQuorvixApp::OnOpenListRecount() {
  const QString path = GetOpenFilePath(m_pMainWnd.get(), UiText(kOpenListRecountTitle), QString());
  if (path.isEmpty()) return;
  // Every listed file is measured as it is now; the stored figures are not
  // looked at. A long list shows its progress and may be stopped.
  std::optional<SyntaxChooser> chooser;
  if (m_languages.enabled) chooser.emplace(Targets());
  const ChooserScope scope(m_pChooser, chooser ? &*chooser : m_pChooser);
  WalkProgress progress(m_pMainWnd.get());
  long files = 0;
  for (const CQuorElement& element : view()->LoadListElements(path)) {
    if (progress.cancelled()) break;
    OpenDocumentFile(element.m_strPath);
    ++files;
    if (progress.Due()) {
      const std::string& file = element.m_strPath;
      progress.Update(files, PathText(file.substr(0, file.find_last_of('/'))));
    }
  }
}

void CQuorvixApp::OnFileOpenFolder() {
  const QString path = GetExistingFolderPath(
      m_pMainWnd.get(), UiText(QT_TRANSLATE_NOOP("Quorvix", "フォルダを開く")));
  if (path.isEmpty()) return;
  // The user chose a folder: it is walked whatever its name looks like.
  m_strPath = PathBytes(path);
  MeasureFolder(m_strPath);
  m_bNewResult = 0;
}

void CQuorvixApp::OnFileOpen() {
  const QString path = GetOpenFilePath(m_pMainWnd.get(), QString(), UiText(kAllFilesFilter));
  if (!path.isEmpty()) OpenDocumentFile(PathBytes(path));
}

}  // namespace quorvix
