// The recent-file list: the last four documents, most recent first, kept in
// the settings section "Recent File List" as File1..File4 and shown in the
// File menu through the commands 57616..57619. While the list is empty the
// first of them is the greyed placeholder item "最新のﾌｧｲﾙ".
//
// The list is a command target: put it in the command route (after the
// application) and it handles and updates its four commands.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/frame/profile.h"
#include "platform/command_target.h"

namespace quorvix::platform {

inline constexpr char kRecentFileSection[] = "Recent File List";
inline constexpr char kRecentFilePlaceholder[] = QT_TRANSLATE_NOOP("Quorvix", "最新のﾌｧｲﾙ");

class RecentFileList final : public CommandTarget {
 public:
  // Opens a path as the document; false when the opening failed.
  using OpenFunction = std::function<bool(const QString& path)>;

  RecentFileList() = default;

  // Replaces the list with the entries File1..File4 of the store; empty
  // values and repeats of an earlier entry are skipped.
  void Load(Profile& profile);
  // Writes the list as File1..File4; the places after the last entry get
  // empty values.
  void Save(Profile& profile) const;

  // Puts `path` on top; an equal entry (compared exactly) moves up instead
  // of appearing twice, and the fifth entry drops off. An empty path is
  // ignored.
  void Add(const QString& path);
  // Removes the entry equal to `path`, if there is one.
  void Remove(const QString& path);

  const QStringList& entries() const { return m_entries; }

  // What a recent-file command does with its path. Without it, the
  // commands are unhandled (and so disabled).
  void SetOpenFunction(OpenFunction open) { m_open = std::move(open); }

  // The menu text of entry `index` (0-based): "&1 " and the path, with "&"
  // in the path doubled so that it shows as written.
  static QString MenuText(int index, const QString& path);

  // Commands 57616..57619 open their entry; an entry whose opening fails is
  // removed from the list.
  bool OnCommand(int id) override;
  bool HasCommandHandler(int id) const override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  QStringList m_entries;
  OpenFunction m_open;
};

}  // namespace quorvix::platform
