/*
 * Restores the main window's state from the profile and writes it back. The load fills the
 * caller's variables through the references in PersistedState, so the dialog it may run works on
 * lists that are already loaded. The save takes the rectangle from the frame and the rest from the
 * same state.
 */
#include "core/frame/persisted_settings.h"

#include "core/frame/settings_names.h"

namespace quorvix {
namespace {

// The list is the application's own and may already hold entries. Clearing it first makes the
// result depend on the stored string alone.
void LoadList(Profile& profile, std::string_view entry, ExtList& list) {
  list.clear();
  UnpackExtList(profile.GetProfileString(kSectionTarget, entry, ""), &list);
}

}  // namespace

void LoadPersistedSettings(Profile& profile, SettingsFrame& frame, const PersistedState& state) {
  WindowRect rect;
  rect.left = profile.GetProfileInt(kSectionSettings, kEntryLeft, kDefaultLeft);
  rect.top = profile.GetProfileInt(kSectionSettings, kEntryTop, kDefaultTop);
  rect.right = profile.GetProfileInt(kSectionSettings, kEntryRight, kDefaultRight);
  rect.bottom = profile.GetProfileInt(kSectionSettings, kEntryBottom, kDefaultBottom);

  constexpr ColumnWidths kDefaultWidths = DefaultColumnWidths();
  for (size_t i = 0; i < kColumnCount; ++i) {
    // A stored -1 or 40000 gives the column's default, while 0 and 32767 are kept.
    const int32_t width =
        profile.GetProfileInt(kSectionView, kEntryColumnWidths[i], kDefaultWidths[i]);
    // A width no column can have would be saved back as 0 and hide the
    // column for good: it takes the default.
    state.columnWidths[i] = width < 0 || width > kMaxStoredColumnWidth ? kDefaultWidths[i] : width;
  }

  LoadList(profile, kEntryExt, state.ext);
  LoadList(profile, kEntryVbExt, state.vbExt);
  LoadList(profile, kEntryOpExt, state.opExt);

  // This must follow all three loads: one list with entries is enough to skip the dialog. The
  // dialog edits these same lists, so nothing is read again afterwards.
  if (state.ext.empty() && state.vbExt.empty() && state.opExt.empty()) {
    frame.ShowMessage(kFirstRunMessage);
    frame.RunExtensionDialog();
  }

  frame.MoveWindow(rect);

  // Until here, and so while the dialog runs, the mode keeps the value it had before the load.
  state.lang = profile.GetProfileInt(kSectionMode, kEntryLang, kDefaultLang);
}

void SavePersistedSettings(Profile& profile, SettingsFrame& frame, const PersistedState& state) {
  WindowRect rect = frame.NormalRect();
  profile.WriteProfileInt(kSectionSettings, kEntryLeft, rect.left);
  profile.WriteProfileInt(kSectionSettings, kEntryTop, rect.top);
  profile.WriteProfileInt(kSectionSettings, kEntryRight, rect.right);
  profile.WriteProfileInt(kSectionSettings, kEntryBottom, rect.bottom);

  for (size_t i = 0; i < kColumnCount; ++i)
    profile.WriteProfileInt(kSectionView, kEntryColumnWidths[i], state.columnWidths[i]);

  profile.WriteProfileInt(kSectionMode, kEntryLang, state.lang);

  // If all three are saved empty, the next load shows the first-run message again.
  profile.WriteProfileString(kSectionTarget, kEntryExt, PackExtList(state.ext));
  profile.WriteProfileString(kSectionTarget, kEntryVbExt, PackExtList(state.vbExt));
  profile.WriteProfileString(kSectionTarget, kEntryOpExt, PackExtList(state.opExt));
}

}  // namespace quorvix
