/*
 * Walks folder trees built on disk and checks which files reach the callback, in what order, and
 * when the walk ends. The smaller tests each hold one rule, such as level order, absolute paths,
 * or a linked folder being entered once. The last test compares a large tree with a plain
 * one-folder-at-a-time walk, so listing folders ahead must leave the order unchanged. A tree has
 * to be complete before it is walked, because the expected lists are fixed against it.
 */
#include "core/measure/folder_walk.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/measure/absolute_path.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

// The callback returns true for each file, so the walk runs to its natural end; the walk's own
// result is dropped here.
std::vector<std::string> Walk(const std::string& folder) {
  std::vector<std::string> files;
  WalkFolder(folder, [&](const std::string& path) {
    files.push_back(path);
    return true;
  });
  return files;
}

size_t Depth(const std::string& relative) {
  return std::count(relative.begin(), relative.end(), '/');
}

TEST(FolderWalkTest, BreadthFirstWithHiddenEntriesAndDottedFolders) {
  TempDir dir;
  const std::vector<std::string> tree = {
      "a.c",
      ".hidden.c",
      "b.c",
      "Makefile",
      "sub/c.c",
      "sub/deeper/d.c",
      "sub/deeper/e.c",
      "release.2/f.c",
      ".git/g.c",
      "release.2/x/y/z.c",
  };
  for (const std::string& file : tree) dir.Write("root/" + file, "x\n");
  dir.MakeDir("root/empty");
  std::string root = dir / "root";

  std::vector<std::string> files = Walk(root);
  std::vector<std::string> relative;
  for (const std::string& f : files) {
    // The prefix check comes before the cut: substr would otherwise yield a meaningless relative
    // path, or throw for a path shorter than the root.
    ASSERT_EQ(f.rfind(root + "/", 0), 0u) << f;
    relative.push_back(f.substr(root.size() + 1));
  }
  // Every file once, and no file of a deeper level before one of a shallower level.
  std::vector<std::string> sorted = relative, expected = tree;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  for (size_t i = 1; i < relative.size(); ++i)
    EXPECT_LE(Depth(relative[i - 1]), Depth(relative[i]))
        << relative[i - 1] << " / " << relative[i];
  // The files of one folder come together.
  std::map<std::string, std::pair<size_t, size_t>> span;
  for (size_t i = 0; i < relative.size(); ++i) {
    // For a file directly in the root, find_last_of gives npos, and npos + 1 wraps to 0, so its
    // folder key is the empty string.
    std::string folder = relative[i].substr(0, relative[i].find_last_of('/') + 1);
    auto [it, fresh] = span.emplace(folder, std::make_pair(i, i));
    if (!fresh) {
      // The span holds a folder's first and latest index. With files at 4 and 5, the next must be
      // at 6; one at 7 means another folder's file came between.
      EXPECT_EQ(it->second.second + 1, i) << relative[i] << " is apart from its folder";
      it->second.second = i;
    }
  }
}

TEST(FolderWalkTest, PathsAreAbsoluteWithoutTrailingSlash) {
  TempDir dir;
  dir.Write("top/one.c", "x\n");
  std::vector<std::string> viaRelative, viaDotDot;
  {
    testing::ScopedCurrentFolder inside(dir.path());
    viaRelative = Walk("./top/");
    viaDotDot = Walk("top/../top//");
  }
  const std::vector<std::string> expected = {dir / "top/one.c"};
  EXPECT_EQ(viaRelative, expected);
  EXPECT_EQ(viaDotDot, expected);
  // The root keeps its slash, since dropping it as a trailing one would leave an empty path.
  EXPECT_EQ(MakeAbsolutePath("/"), "/");
  EXPECT_EQ(MakeAbsolutePath("/a/./b/../c/"), "/a/c");
}

TEST(FolderWalkTest, LinkBackToAnAncestorEnds) {
  TempDir dir;
  dir.Write("root/a.c", "x\n");
  dir.Write("root/sub/b.c", "x\n");
  // This link leads from root/sub back to root, so a walk that followed it without remembering
  // visited folders would list a.c and b.c again under sub/up.
  ASSERT_EQ(symlink((dir / "root").c_str(), (dir / "root/sub/up").c_str()), 0);
  // A link to a file is listed under its own name, even though b.c is listed too: only folders are
  // held to one visit.
  ASSERT_EQ(symlink("b.c", (dir / "root/sub/alias.c").c_str()), 0);
  std::vector<std::string> files = Walk(dir / "root");
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {dir / "root/a.c", dir / "root/sub/alias.c",
                                             dir / "root/sub/b.c"};
  EXPECT_EQ(files, expected);
}

TEST(FolderWalkTest, WhatCannotBeListedGivesNothing) {
  TempDir dir;
  std::string file = dir.Write("plain.c", "x\n");
  EXPECT_TRUE(Walk(dir / "missing").empty());
  EXPECT_TRUE(Walk(file).empty());
  EXPECT_TRUE(Walk(dir.MakeDir("empty")).empty());
}

TEST(FolderWalkTest, CallbackCanStopTheWalk) {
  TempDir dir;
  for (const char* f : {"a.c", "b.c", "c.c"}) dir.Write(f, "x\n");
  int seen = 0;
  // The callback returns true for the first file and false for the second, so the third is not
  // passed on and the walk returns false.
  EXPECT_FALSE(WalkFolder(dir.path(), [&](const std::string&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
}

// The walk's order told plainly: one folder at a time, each listed when its
// turn comes, on this thread.
std::vector<std::string> WalkOneByOne(const std::string& root,
                                      const std::set<std::string>& skipped) {
  std::vector<std::string> files;
  std::set<std::pair<dev_t, ino_t>> visited;
  std::deque<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder = pending.front();
    pending.pop_front();
    struct stat st {};
    // stat follows links, so a link and its target share one device and inode pair. The pair is
    // recorded when a folder's turn comes, not when it is queued, so the earliest path in the
    // queue wins.
    if (stat(folder.c_str(), &st) != 0 || !visited.emplace(st.st_dev, st.st_ino).second) continue;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "/" + name;
      // The + 1 drops the slash after the root, giving names like "d3/e2". A folder skipped here
      // is not queued, so everything below it is left out as well.
      if (skipped.count(path.substr(root.size() + 1)) != 0) continue;
      struct stat entrySt {};
      // An entry whose stat fails, such as a broken link, is treated as a file and not dropped.
      if (stat(path.c_str(), &entrySt) == 0 && S_ISDIR(entrySt.st_mode))
        pending.push_back(path);
      else
        files.push_back(path);
    }
    closedir(dir);
  }
  return files;
}

// Many folders, wide and deep, with left-out folders and a link back up:
// however many folders are listed ahead at once, the files come in the
// order of a walk that lists one folder at a time, and a walk stopped at
// any file ends there.
TEST(FolderWalkTest, FoldersListedAheadKeepTheWalkOrder) {
  TempDir dir;
  for (int a = 0; a < 6; ++a) {
    const std::string top = "root/d" + std::to_string(a);
    dir.Write(top + "/top.c", "x\n");
    for (int b = 0; b < 8; ++b) {
      std::string middle = top;
      middle.append("/e").append(std::to_string(b));
      // b % 3 gives zero, one or two files: e1 gets one, e2 two, and e3 none, which leaves e3 an
      // empty folder.
      for (int f = 0; f < b % 3; ++f) dir.Write(middle + "/f" + std::to_string(f) + ".c", "x\n");
      if (b % 2 == 0)
        dir.Write(middle + "/g/h/deep.c", "x\n");
      else
        dir.MakeDir(middle);
    }
  }
  dir.Write("root/a.c", "x\n");
  // Wide folders next to small ones: the walk comes to one while a thread
  // is still listing it.
  for (const char* wide : {"root/d0/wide", "root/d4/e1/wide", "root/d5/e6/g/wide"})
    for (int f = 0; f < 1500; ++f) dir.Write(std::string(wide) + "/w" + std::to_string(f), "");
  ASSERT_EQ(symlink((dir / "root").c_str(), (dir / "root/d2/up").c_str()), 0);
  const std::string root = dir / "root";
  // One folder at the top level, one nested folder and one single file, so the hook is tried on
  // both kinds of entry and at several depths.
  const std::set<std::string> skipped = {"d1", "d3/e2", "d4/e4/g/h/deep.c"};
  WalkHooks hooks;
  hooks.skip = [&skipped](const std::string& relative, bool) {
    return skipped.count(relative) != 0;
  };

  // The list stays in readdir's order, unsorted, and is compared as it is. Changing the tree after
  // this point could break the comparison.
  const std::vector<std::string> expected = WalkOneByOne(root, skipped);
  // The three wide folders alone hold 3 * 1500 = 4500 files, so this fails if the reference walk
  // missed them, before an incomplete list is used as the standard.
  ASSERT_GT(expected.size(), 4500u);
  for (int round = 0; round < 3; ++round) {
    hooks.alwaysListAhead = round > 0;  // a warm cache lists ahead only when told
    std::vector<std::string> files;
    EXPECT_TRUE(WalkFolder(
        root,
        [&](const std::string& path) {
          files.push_back(path);
          return true;
        },
        hooks));
    EXPECT_EQ(files, expected);
  }
  hooks.alwaysListAhead = true;
  // Stops after 1, 402, 803 and so on. Keeping stop within expected.size() ensures that the
  // callback does return false and that begin() + stop stays in range.
  for (size_t stop = 1; stop <= expected.size(); stop += 401) {
    std::vector<std::string> files;
    EXPECT_FALSE(WalkFolder(
        root,
        [&](const std::string& path) {
          files.push_back(path);
          return files.size() < stop;
        },
        hooks));
    // Files already listed ahead must not reach the callback after it returns false, so exactly
    // the first stop entries are expected.
    EXPECT_EQ(files, std::vector<std::string>(expected.begin(), expected.begin() + stop));
  }
}

}  // namespace
}  // namespace quorvix
