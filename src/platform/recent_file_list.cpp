/*
 * Keeps a short list of distinct paths, newest first, loads and saves it through a Profile and
 * serves it as menu commands. A command id maps to a list index; running the command passes that
 * path to the open function and drops the entry on failure. OnCommand does not move an opened path
 * to the top itself: that takes a call to Add.
 */
#include "platform/recent_file_list.h"

#include "platform/command_ids.h"
#include "platform/ui_text.h"

namespace quorvix::platform {
namespace {

std::string EntryName(int index) { return "File" + std::to_string(index + 1); }

// The list index of a recent-file command, or -1.
int IndexOf(int id) {
  // With four places, ids 57616 to 57619 give 0 to 3.
  return id >= kCmdRecentFile1 && id < kCmdRecentFile1 + kRecentFileCount ? id - kCmdRecentFile1
                                                                          : -1;
}

}  // namespace

void RecentFileList::Load(Profile& profile) {
  m_entries.clear();
  for (int i = 0; i < kRecentFileCount; ++i) {
    QString path =
        QString::fromStdString(profile.GetProfileString(kRecentFileSection, EntryName(i), ""));
    // Gaps close up: File1 "a", File2 empty and File3 "b" load as entries 0 and 1.
    if (!path.isEmpty() && !m_entries.contains(path)) m_entries << path;
  }
}

void RecentFileList::Save(Profile& profile) const {
  // Writes every place, so a list that has become shorter leaves no old entry behind.
  for (int i = 0; i < kRecentFileCount; ++i)
    profile.WriteProfileString(kRecentFileSection, EntryName(i),
                               i < m_entries.size() ? m_entries[i].toStdString() : "");
}

void RecentFileList::Add(const QString& path) {
  if (path.isEmpty()) return;
  m_entries.removeAll(path);
  m_entries.prepend(path);
  while (m_entries.size() > kRecentFileCount) m_entries.removeLast();
}

void RecentFileList::Remove(const QString& path) { m_entries.removeAll(path); }

QString RecentFileList::MenuText(int index, const QString& path) {
  QString shown = path;
  shown.replace('&', QStringLiteral("&&"));
  // The path goes in last, since a "%1" within it would be filled by a later arg().
  return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

bool RecentFileList::HasCommandHandler(int id) const {
  int index = IndexOf(id);
  return index >= 0 && index < m_entries.size() && m_open;
}

bool RecentFileList::OnCommand(int id) {
  if (!HasCommandHandler(id)) return false;
  // A copy: the opening reorders the list.
  QString path = m_entries[IndexOf(id)];
  if (!m_open(path)) Remove(path);
  return true;
}

bool RecentFileList::OnUpdateCommand(int id, CommandState& state) {
  int index = IndexOf(id);
  if (index < 0) return false;
  if (index < m_entries.size()) {
    state.SetText(MenuText(index, m_entries[index]));
    state.Show(true);
  } else if (index == 0) {
    state.SetText(UiText(kRecentFilePlaceholder));
    state.Show(true);
    state.Enable(false);
  } else {
    state.Show(false);
    state.Enable(false);
  }
  return true;
}

}  // namespace quorvix::platform
