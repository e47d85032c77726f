// The main window's resources: its menu bar, toolbar, accelerators, status
// bar panes and the string table's prompt and tooltip of each command.
// CMainFrame builds its bars from these tables; tests read them to check
// every command's surface.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

namespace quorvix {

// A menu item: a command with its caption ("&" marks the mnemonic, "\t"
// starts the shortcut text shown at the right), or a separator (id 0).
struct MenuItemResource {
  int id;
  const char* caption;
};

struct MenuResource {
  const char* caption;
  std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
  int id;
  QKeySequence key;
};

// The menu bar, left to right.
const std::vector<MenuResource>& MainMenuResource();

// The toolbar's slots, left to right; 0 is a separator. The first sixteen
// are the list's own buttons; the comparison's button follows them.
inline constexpr size_t kToolbarSlots = 18;
const std::array<int, kToolbarSlots>& ToolbarResource();

// The accelerators.
const std::vector<AcceleratorResource>& AcceleratorResources();

// "prompt\ntooltip" of command `id` (the status-bar prompt before the line
// break, the tooltip after it), or "" for a command without one.
QString CommandPromptAndTip(int id);

// The status bar: the message pane's idle text and the lock indicators'
// texts (kana, caps, num, scroll). Captions, prompts and these texts are
// Japanese source texts: show them through platform::UiText.
inline constexpr char kIdleMessage[] = QT_TRANSLATE_NOOP("Quorvix", "ﾚﾃﾞｨ");
inline constexpr std::array<const char*, 4> kIndicatorTexts = {QT_TRANSLATE_NOOP("Quorvix", "ｶﾅ"),
                                                               "CAP", "NUM", "SCRL"};

}  // namespace quorvix
