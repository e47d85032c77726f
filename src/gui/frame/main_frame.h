// CMainFrame: the program's main window. It carries the menu bar, the
// toolbar, the status bar and the result view, and it is where the settings
// cross the store: OnCreate loads them (the window rectangle, the column
// widths, the extension lists, the analysis-target mode, the exclusions,
// the other languages), OnDestroy saves them (the other languages only when
// they changed). It handles the analysis-target commands (the other
// languages' switch and list among them), the extension settings command,
// the bars' show/hide commands and the enabling of the total.
//
// Command routing: the view's commands first, then the frame's, then the
// application's, then the recent-file list's.
#pragma once

#include <QMainWindow>
#include <array>

#include "core/frame/persisted_settings.h"
#include "core/lang/syntax_chooser.h"
#include "gui/frame/view_host.h"
#include "platform/command_target.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolBar;

namespace quorvix {

namespace platform {
class CommandTable;
}

class CQuorvixView;
struct SharedState;

inline constexpr char kUnderDevelopmentNotice[] = QT_TRANSLATE_NOOP("Quorvix", "開発中。");
inline constexpr char kVbScriptNotice[] =
    QT_TRANSLATE_NOOP("Quorvix", "次期バージョンをご期待ください。選択し直してください。");

class CMainFrame : public QMainWindow, private SettingsFrame, private ViewHost {
  Q_OBJECT

 public:
  // objectNames of the bars and panes, for tests.
  static constexpr char kToolBarName[] = "toolBar";
  static constexpr char kMessagePaneName[] = "messagePane";
  static constexpr char kCancelButtonName[] = "cancelButton";
  static constexpr std::array<const char*, 4> kIndicatorNames = {"indicatorKana", "indicatorCaps",
                                                                 "indicatorNum", "indicatorScroll"};

  // The frame of the application whose shared state is `app`, whose
  // commands go through `commands`. Nothing is built until OnCreate.
  CMainFrame(SharedState& app, platform::CommandTable& commands);
  ~CMainFrame() override;

  // Creates the view, the menus, the toolbar, the status bar and the
  // accelerators, then loads the settings (which may show the first-run
  // message and the extension dialog). Runs once.
  void OnCreate();
  // Saves the settings: the column widths on screen, the window's normal
  // rectangle, the mode and the lists. Runs once; later calls do nothing.
  void OnDestroy();

  CQuorvixView* view() const { return m_view; }
  platform::CommandTarget& commandTarget() { return m_commands; }
  QToolBar* toolBar() const { return m_toolBar; }

  // Re-reads the lock states into the indicators.
  void UpdateIndicators();

  // A long task's progress in the message pane, with the cancel button
  // beside it; HideProgress brings back the idle text.
  void ShowProgress(const QString& text);
  void HideProgress();
  QPushButton* cancelButton() const { return m_cancelButton; }
  // A notice in the message pane that gives way to command prompts.
  void ShowStatus(const QString& text) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildAccelerators();
  void BuildCommandMap();
  void OnExtSettings();
  PersistedState State();

  // SettingsFrame.
  WindowRect NormalRect() override;
  void MoveWindow(const WindowRect& rect) override;
  void ShowMessage(std::string_view text) override;
  void RunExtensionDialog() override;

  // ViewHost.
  SharedState& Shared() override { return m_app; }
  void ExecuteCommand(int nID) override;

  SharedState& m_app;
  platform::CommandTable& m_table;
  platform::CommandMap m_commands;
  CQuorvixView* m_view = nullptr;
  QToolBar* m_toolBar = nullptr;
  QLabel* m_messagePane = nullptr;
  QPushButton* m_cancelButton = nullptr;
  std::array<QLabel*, 4> m_indicators{};
  QTimer* m_indicatorTimer = nullptr;
  LanguageSettings m_loadedLanguages;  // as read at creation: saved only when changed
  bool m_bCreated = false;
  bool m_bDestroyed = false;
};

}  // namespace quorvix
