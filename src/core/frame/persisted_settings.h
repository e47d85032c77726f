// Loading the persisted settings when the main window is created and saving
// them when it is destroyed: the window's normal rectangle, the column-width
// table, the three extension lists and the analysis-target mode
// (settings_names.h has the names and defaults).
//
// Both sequences are written against the profile (profile.h) and against
// what they need of the main window (SettingsFrame), so they run the same in
// the window and in tests. They read and write nothing else: between load
// and save, a change of mode or of an extension list stays in memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/frame/ext_list.h"
#include "core/frame/profile.h"
#include "core/list/column_table.h"

namespace quorvix {

// What the user is told at a start with all three extension lists empty,
// before the extension settings dialog opens.
inline constexpr std::string_view kFirstRunMessage = "計測対象ファイルの拡張子を指定してください。";

// The widest column width taken from the settings.
inline constexpr int32_t kMaxStoredColumnWidth = 32767;

// A window rectangle in pixels; right and bottom are exclusive.
struct WindowRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // Width and height are 64-bit: edges read from a settings file may be any
  // 32-bit values, and their difference need not fit in 32 bits. Either may
  // be negative.
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }

  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// What the load and the save need of the main window.
class SettingsFrame {
 public:
  virtual ~SettingsFrame() = default;

  // The window's normal (restored) rectangle, also while it is maximized or
  // minimized.
  virtual WindowRect NormalRect() = 0;

  // Moves and sizes the window to `rect`, brought onto a screen of the
  // desktop (PlaceOnScreens).
  virtual void MoveWindow(const WindowRect& rect) = 0;

  // Shows `text` in the message box (OK button) and returns when it is
  // dismissed.
  virtual void ShowMessage(std::string_view text) = 0;

  // Runs the extension settings dialog modally, on the same lists as the
  // PersistedState, and returns when it closes, whatever the outcome.
  virtual void RunExtensionDialog() = 0;
};

// The application state that persists. The references are the
// application's own: the load writes into them.
struct PersistedState {
  ExtList& ext;                // C family, entry "ext"
  ExtList& vbExt;              // VBScript, entry "vbext"
  ExtList& opExt;              // ObjectPascal, entry "opext"
  int32_t& lang;               // the analysis-target mode
  ColumnWidths& columnWidths;  // the column-width table, column 1 first
};

// In this order:
//  1. reads the rectangle (left, top, right, bottom);
//  2. reads the eight column widths into state.columnWidths (a width below 0
//     or above kMaxStoredColumnWidth takes the column's default);
//  3. reads and unpacks ext, vbext and opext, replacing state.ext,
//     state.vbExt and state.opExt;
//  4. if all three lists are empty: shows kFirstRunMessage, then runs the
//     extension settings dialog (whatever lists it leaves, the load goes on);
//  5. moves the window to the rectangle read in 1 (the frame brings it
//     onto a screen: window_placement.h);
//  6. reads the mode into state.lang.
// A missing or unreadable value takes its default; other values are kept as
// read (a mode outside -1..2 too). Never fails.
void LoadPersistedSettings(Profile& profile, SettingsFrame& frame, const PersistedState& state);

// In this order: writes the window's normal rectangle (left, top, right,
// bottom), the eight column widths, the mode, and the packed lists ext,
// vbext and opext (an empty list is written as the empty string). Writes
// that fail are dropped.
void SavePersistedSettings(Profile& profile, SettingsFrame& frame, const PersistedState& state);

}  // namespace quorvix
