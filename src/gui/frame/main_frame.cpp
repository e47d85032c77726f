#include "gui/frame/main_frame.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "core/frame/exclusion_settings.h"
#include "core/frame/language_settings.h"
#include "core/frame/settings_names.h"
#include "core/frame/window_placement.h"
#include "core/list/column_table.h"
#include "core/measure/dispatch.h"
#include "gui/frame/exclude_setting_dlg.h"
#include "gui/frame/ext_setting_dlg.h"
#include "gui/frame/frame_resources.h"
#include "gui/frame/language_list_dlg.h"
#include "gui/frame/quorvix_view.h"
#include "gui/frame/shared_state.h"
#include "gui/frame/toolbar_icons.h"
#include "gui/widgets/default_column_widths.h"
#include "platform/command_ids.h"
#include "platform/command_table.h"
#include "platform/lock_keys.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/settings_profile.h"
#include "platform/ui_text.h"

namespace quorvix {

using namespace platform;

namespace {

// How often the lock indicators look at the keyboard's LEDs.
constexpr int kIndicatorIntervalMs = 300;

// The status bar's button that stops a long task (a folder walk).
constexpr char kCancelText[] = QT_TRANSLATE_NOOP("Quorvix", "中止 (Esc)");
// How long a status-bar notice stays (it gives way to command prompts).
constexpr int kStatusNoticeMs = 20000;

constexpr std::array<LockKey, 4> kIndicatorKeys = {LockKey::kKana, LockKey::kCaps, LockKey::kNum,
                                                   LockKey::kScroll};

}  // namespace

CMainFrame::CMainFrame(SharedState& app, CommandTable& commands)
    : QMainWindow(nullptr), m_app(app), m_table(commands) {
  setObjectName(QStringLiteral("mainFrame"));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnCreate() {
  if (m_bCreated) return;
  m_bCreated = true;
  setWindowIcon(AppIcon());
  m_view = new CQuorvixView(*this, this);
  setCentralWidget(m_view);
  BuildCommandMap();
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  BuildAccelerators();

  SettingsProfile profile;
  LoadPersistedSettings(profile, *this, State());
  m_app.m_exclusion = LoadExclusionSettings(profile);
  m_app.m_languages = LoadLanguageSettings(profile);
  m_loadedLanguages = m_app.m_languages;
  ApplyScaledDefaultWidths(profile, m_view->font());
}

void CMainFrame::OnDestroy() {
  if (!m_bCreated || m_bDestroyed) return;
  m_bDestroyed = true;
  m_indicatorTimer->stop();
  // The widths on screen now, including changes made since the window was
  // last activated: the user expects the columns as they left them.
  m_view->OnActivateView(false);
  SettingsProfile profile;
  SavePersistedSettings(profile, *this, State());
  SaveExclusionSettings(profile, m_app.m_exclusion);
  // Only a change is written: a user who never touches the other languages
  // gets no section for them.
  if (m_app.m_languages != m_loadedLanguages) SaveLanguageSettings(profile, m_app.m_languages);
}

PersistedState CMainFrame::State() {
  return {*m_app.m_pExt, *m_app.m_pVbExt, *m_app.m_pOpExt, m_app.m_nLang, ColumnWidthTable()};
}

void CMainFrame::BuildCommandMap() {
  m_commands.On(kCmdExtSettings, [this] { OnExtSettings(); });
  m_commands.On(kCmdExcludeSettings, [this] {
    CExcludeSettingDlg dialog(m_app.m_exclusion);
    RunModalDialog(dialog);
  });
  // Delete-all reaches the frame only while the view does not take it.
  m_commands.On(kCmdClear, [] { platform::ShowMessage(UiText(kUnderDevelopmentNotice)); });
  m_commands.OnUpdate(kCmdTotal, [this](CommandState& state) {
    if (m_app.m_nSelCount == 0) state.Enable(false);
  });

  struct LangCommand {
    int id;
    int32_t lang;
  };
  static constexpr std::array<LangCommand, 4> kLangCommands = {
      {{kCmdLangCFamily, kLangCFamily},
       {kCmdLangObjectPascal, kLangObjectPascal},
       {kCmdLangVbScript, kLangVbScript},
       {kCmdLangAuto, kLangAuto}}};
  for (const LangCommand& command : kLangCommands) {
    m_commands.On(command.id, [this, command] {
      m_app.m_nLang = command.lang;
      // VBScript only measures nothing unless the VBScript description of
      // the other languages measures the VBScript list.
      if (command.lang == kLangVbScript &&
          !(m_app.m_languages.enabled && m_app.m_languages.IsOn("vbscript")))
        platform::ShowMessage(UiText(kVbScriptNotice));
    });
    m_commands.OnUpdate(command.id, [this, command](CommandState& state) {
      state.SetRadio(m_app.m_nLang == command.lang);
    });
  }

  m_commands.On(kCmdOtherLanguages,
                [this] { m_app.m_languages.enabled = !m_app.m_languages.enabled; });
  m_commands.OnUpdate(kCmdOtherLanguages,
                      [this](CommandState& state) { state.SetCheck(m_app.m_languages.enabled); });
  m_commands.On(kCmdCEscapes, [this] { m_app.m_languages.cEscapes = !m_app.m_languages.cEscapes; });
  m_commands.OnUpdate(kCmdCEscapes,
                      [this](CommandState& state) { state.SetCheck(m_app.m_languages.cEscapes); });
  m_commands.On(kCmdLanguageList, [this] {
    CLanguageListDlg dialog(m_app.m_languages);
    RunModalDialog(dialog);
  });

  m_commands.On(kCmdViewToolBar, [this] { m_toolBar->setVisible(m_toolBar->isHidden()); });
  m_commands.OnUpdate(kCmdViewToolBar,
                      [this](CommandState& state) { state.SetCheck(!m_toolBar->isHidden()); });
  m_commands.On(kCmdViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
  m_commands.OnUpdate(kCmdViewStatusBar,
                      [this](CommandState& state) { state.SetCheck(!statusBar()->isHidden()); });
}

void CMainFrame::BuildMenus() {
  for (const MenuResource& resource : MainMenuResource()) {
    QMenu* menu = menuBar()->addMenu(UiText(resource.caption));
    for (const MenuItemResource& item : resource.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action =
          m_table.Add(item.id, UiText(item.caption), {}, CommandPromptAndTip(item.id));
      // The toolbar's images stay on the toolbar.
      action->setIconVisibleInMenu(false);
      menu->addAction(action);
    }
    m_table.WatchMenu(menu);
  }
}

void CMainFrame::BuildToolBar() {
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QString::fromLatin1(kToolBarName));
  m_toolBar->setWindowTitle(UiText(QT_TRANSLATE_NOOP("Quorvix", "ﾂｰﾙ ﾊﾞｰ")));
  m_toolBar->setIconSize(kToolbarImageSize);
  for (int id : ToolbarResource()) {
    if (id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = m_table.Action(id);
    if (!action) action = m_table.Add(id, QString(), {}, CommandPromptAndTip(id));
    action->setIcon(ToolbarIcon(id));
    m_toolBar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  // The message pane: the idle text, covered by a command's prompt while
  // one is pointed at.
  m_messagePane = new QLabel(UiText(kIdleMessage), bar);
  m_messagePane->setObjectName(QString::fromLatin1(kMessagePaneName));
  bar->addWidget(m_messagePane, 1);
  m_cancelButton = new QPushButton(UiText(kCancelText), bar);
  m_cancelButton->setObjectName(QString::fromLatin1(kCancelButtonName));
  m_cancelButton->setFocusPolicy(Qt::NoFocus);
  m_cancelButton->hide();
  bar->addPermanentWidget(m_cancelButton);
  for (size_t i = 0; i < m_indicators.size(); ++i) {
    auto* pane = new QLabel(bar);
    pane->setObjectName(QString::fromLatin1(kIndicatorNames[i]));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    const QString text = UiText(kIndicatorTexts[i]);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
    bar->addPermanentWidget(pane);
    m_indicators[i] = pane;
  }
  m_indicatorTimer = new QTimer(this);
  m_indicatorTimer->setInterval(kIndicatorIntervalMs);
  connect(m_indicatorTimer, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
  m_indicatorTimer->start();
  UpdateIndicators();
}

void CMainFrame::UpdateIndicators() {
  for (size_t i = 0; i < m_indicators.size(); ++i) {
    // An indicator shows its text while its lock is on; a state the
    // platform does not tell shows as off.
    const bool on = CurrentLockKeyState(kIndicatorKeys[i]).value_or(false);
    const QString text = on ? UiText(kIndicatorTexts[i]) : QString();
    if (m_indicators[i]->text() != text) m_indicators[i]->setText(text);
  }
}

void CMainFrame::ShowProgress(const QString& text) {
  statusBar()->clearMessage();
  m_messagePane->setText(text);
  m_cancelButton->show();
}

void CMainFrame::HideProgress() {
  m_cancelButton->hide();
  m_messagePane->setText(UiText(kIdleMessage));
}

void CMainFrame::ShowStatus(const QString& text) {
  statusBar()->showMessage(text, kStatusNoticeMs);
}

void CMainFrame::BuildAccelerators() {
  // The keys run the command through the table, so a disabled command does
  // nothing from its key either. (They are not the actions' own shortcuts,
  // which would add key texts the menu captions do not have.)
  for (const AcceleratorResource& accelerator : AcceleratorResources()) {
    auto* shortcut = new QShortcut(accelerator.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    const int id = accelerator.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] { m_table.Execute(id); });
  }
}

void CMainFrame::OnExtSettings() { RunExtensionDialog(); }

void CMainFrame::ExecuteCommand(int nID) { m_table.Execute(nID); }

void CMainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_view)
    m_view->OnActivateView(true);
  QMainWindow::changeEvent(event);
}

WindowRect CMainFrame::NormalRect() {
  const QRect r =
      (isMaximized() || isMinimized() || isFullScreen()) ? normalGeometry() : geometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CMainFrame::MoveWindow(const WindowRect& rect) {
  std::vector<WindowRect> screens;
  QList<QScreen*> all = QGuiApplication::screens();
  // The primary screen first: a window off every screen goes there.
  if (QScreen* primary = QGuiApplication::primaryScreen()) all.prepend(primary);
  for (const QScreen* screen : all) {
    const QRect area = screen->availableGeometry();
    screens.push_back(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
  }
  const WindowRect placed =
      PlaceOnScreens(rect, screens, {kDefaultLeft, kDefaultTop, kDefaultRight, kDefaultBottom});
  setGeometry(placed.left, placed.top, static_cast<int>(placed.Width()),
              static_cast<int>(placed.Height()));
}

void CMainFrame::ShowMessage(std::string_view text) { platform::ShowMessage(UiText(text)); }

void CMainFrame::RunExtensionDialog() {
  CExtSettingDlg dialog(*m_app.m_pExt, *m_app.m_pVbExt, *m_app.m_pOpExt);
  RunModalDialog(dialog);
}

}  // namespace quorvix
