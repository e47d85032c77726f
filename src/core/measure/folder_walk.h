// The breadth-first folder walk.
//
// The files of the folder come first, in the order the file system lists
// them, then the files of each of its subfolders in the order the subfolders
// were met, then the files of the subfolders found there, level by level.
// Hidden entries are included; "." and ".." are not. Entries are told apart
// by their type, not their name, so a folder called release.2 is walked; a
// link to a folder counts as a folder, and a folder reached again (through a
// link back to an ancestor, say) is not walked twice, so no walk loops.
// Every folder is opened relative to its parent when its path is longer than
// PATH_MAX, so depth sets no limit. A folder that cannot be listed (missing,
// not a folder, no right to read) contributes nothing; it is reported only
// to a caller that asks (WalkHooks::onError).
//
// Once listing a folder has had to wait (a cold disk), the next folders are
// listed ahead on threads of their own, several at once, until listings come
// without waiting again; the order above never depends on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvix {

// Called with the full path of every entry that is not a folder: the walked
// folder's absolute path without a trailing '/', then '/', then the names
// down to the entry. Returning false stops the walk.
using WalkFileCallback = std::function<bool(const std::string& path)>;

// Told about a folder that could not be listed: its full path (as above; the
// walked folder itself included) and the errno value.
using WalkErrorCallback = std::function<void(const std::string& folder, int error)>;

// Asked about every entry below the walked folder before it is handed on or
// entered: its path relative to the walked folder ("sub/a.c") and whether it
// is a folder. Returning true leaves it out, a folder with all it holds.
using WalkSkipCallback = std::function<bool(const std::string& relative, bool isFolder)>;

struct WalkHooks {
  WalkErrorCallback onError;  // empty: folders that cannot be listed pass silently
  WalkSkipCallback skip;      // empty: nothing is left out
  // Lists folders ahead from the start and throughout, waited or not (for
  // tests: a warm cache never waits).
  bool alwaysListAhead = false;
};

// Walks `folder` (relative paths are taken from the current folder; "." and
// ".." components are resolved by name, as a path is written). Returns false
// when a callback stopped the walk, true when it ran to the end.
bool WalkFolder(const std::string& folder, const WalkFileCallback& onFile,
                const WalkHooks& hooks = {});

}  // namespace quorvix
