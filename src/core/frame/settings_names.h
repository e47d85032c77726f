// The names and defaults of the persisted settings: one place for the window
// and the command-line tool, which read the same store.
//
//   Section   Entry               Type     Default
//   Settings  left top right bottom int    0 0 800 600  (window, normal rectangle)
//   View      colmun1 .. colmun8  int      the default column widths
//   Mode      lang                int      -1 (automatic by extension)
//   Target    ext vbext opext     string   "" (packed extension lists, ext_list.h)
//   Diff      useGit ignoreSpace  int      0  (the last comparison asked for)
//             oldFolder newFolder repository oldRevision newRevision  string ""
//   DiffView  column1 .. column21 int      the comparison list's default widths
//   History   points every        int      0 1  (the last history chart asked for)
//             repository range    string   ""
//
// The entry names are stored exactly as written here; "colmun" is the
// spelling existing settings carry, so it must stay.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/list/column_table.h"
#include "core/measure/dispatch.h"

namespace quorvix {

inline constexpr std::string_view kSectionSettings = "Settings";
inline constexpr std::string_view kSectionView = "View";
inline constexpr std::string_view kSectionMode = "Mode";
inline constexpr std::string_view kSectionTarget = "Target";

// Section Settings: the edges of the main window's normal (restored)
// rectangle, in pixels; right and bottom are exclusive.
inline constexpr std::string_view kEntryLeft = "left";
inline constexpr std::string_view kEntryTop = "top";
inline constexpr std::string_view kEntryRight = "right";
inline constexpr std::string_view kEntryBottom = "bottom";
inline constexpr int32_t kDefaultLeft = 0;
inline constexpr int32_t kDefaultTop = 0;
inline constexpr int32_t kDefaultRight = 800;
inline constexpr int32_t kDefaultBottom = 600;

// Section View: the widths of columns 1 to 8 of the result list. Their
// defaults are the default widths of the column table.
inline constexpr std::array<std::string_view, kColumnCount> kEntryColumnWidths = {
    "colmun1", "colmun2", "colmun3", "colmun4", "colmun5", "colmun6", "colmun7", "colmun8",
};

// Section Mode: the analysis-target mode (enum Lang).
inline constexpr std::string_view kEntryLang = "lang";
inline constexpr int32_t kDefaultLang = kLangAuto;

// Section Target: the packed extension lists (PackExtList), empty by default.
inline constexpr std::string_view kEntryExt = "ext";      // C family
inline constexpr std::string_view kEntryVbExt = "vbext";  // VBScript
inline constexpr std::string_view kEntryOpExt = "opext";  // ObjectPascal

// Section Diff: the last comparison asked for, proposed the next time.
inline constexpr std::string_view kSectionDiff = "Diff";
inline constexpr std::string_view kEntryDiffUseGit = "useGit";
inline constexpr std::string_view kEntryDiffOldFolder = "oldFolder";
inline constexpr std::string_view kEntryDiffNewFolder = "newFolder";
inline constexpr std::string_view kEntryDiffRepository = "repository";
inline constexpr std::string_view kEntryDiffOldRevision = "oldRevision";
inline constexpr std::string_view kEntryDiffNewRevision = "newRevision";
inline constexpr std::string_view kEntryDiffIgnoreSpace = "ignoreSpace";

// Section DiffView: the comparison list's column widths, entry "column" and
// the column's number from 1.
inline constexpr std::string_view kSectionDiffView = "DiffView";
inline constexpr std::string_view kEntryDiffColumnPrefix = "column";

// Section History: the last history chart asked for, proposed the next time.
// points: 0 every commit, 1 tagged commits, 2 every Nth commit (N: every),
// 3 the last of each month, 4 the last of each week.
inline constexpr std::string_view kSectionHistory = "History";
inline constexpr std::string_view kEntryHistoryRepository = "repository";
inline constexpr std::string_view kEntryHistoryRange = "range";
inline constexpr std::string_view kEntryHistoryPoints = "points";
inline constexpr std::string_view kEntryHistoryEvery = "every";

}  // namespace quorvix
