/*
 * Maps command numbers to names and back through one table, searched from the start in both
 * directions, so the two lookups cannot disagree. Numbers and names must each be unique, as the
 * first match wins.
 */
#include "platform/command_ids.h"

#include <array>
#include <utility>

namespace quorvix::platform {
namespace {

// The size is part of the type: a new command needs its entry and a higher count. Too many entries
// do not compile, while too few would leave pairs of 0 and an empty name.
constexpr std::array<std::pair<int, std::string_view>, 38> kNames = {{
    {kCmdExtSettings, "extSettings"},
    {kCmdExcludeSettings, "excludeSettings"},
    {kCmdFileOpen, "fileOpen"},
    {kCmdOpenFolder, "openFolder"},
    {kCmdDiffCount, "diffCount"},
    {kCmdHistoryChart, "historyChart"},
    {kCmdOpenList, "openList"},
    {kCmdOpenListRecount, "openListRecount"},
    {kCmdSaveList, "saveList"},
    {kCmdSaveCsv, "saveCsv"},
    {kCmdPrintList, "printList"},
    {kCmdPrint, "print"},
    {kCmdPrintPreview, "printPreview"},
    {kCmdRecentFile1, "recentFile1"},
    {kCmdRecentFile2, "recentFile2"},
    {kCmdRecentFile3, "recentFile3"},
    {kCmdRecentFile4, "recentFile4"},
    {kCmdExit, "exit"},
    {kCmdProjectVisualCpp, "projectVisualCpp"},
    {kCmdProjectBorlandCpp, "projectBorlandCpp"},
    {kCmdProjectVisualBasic, "projectVisualBasic"},
    {kCmdProjectDelphi, "projectDelphi"},
    {kCmdProjectSelect, "projectSelect"},
    {kCmdLangCFamily, "langCFamily"},
    {kCmdLangObjectPascal, "langObjectPascal"},
    {kCmdLangVbScript, "langVbScript"},
    {kCmdLangAuto, "langAuto"},
    {kCmdOtherLanguages, "otherLanguages"},
    {kCmdLanguageList, "languageList"},
    {kCmdCEscapes, "cEscapes"},
    {kCmdRecount, "recount"},
    {kCmdTotal, "total"},
    {kCmdClear, "clear"},
    {kCmdSelectAll, "selectAll"},
    {kCmdCopyToClipboard, "copyToClipboard"},
    {kCmdViewToolBar, "viewToolBar"},
    {kCmdViewStatusBar, "viewStatusBar"},
    {kCmdAbout, "about"},
}};

}  // namespace

// The views refer to string literals and stay valid throughout. Indicator panes are not in the
// table, so kIndicatorCaps gives an empty name.
std::string_view CommandName(int id) {
  for (const auto& [value, name] : kNames)
    if (value == id) return name;
  return {};
}

// Case counts: "fileOpen" gives 57601, "fileopen" gives 0. No command has the number 0, so it can
// stand for "not found".
int CommandIdByName(std::string_view name) {
  for (const auto& [value, entry] : kNames)
    if (entry == name) return value;
  return 0;
}

}  // namespace quorvix::platform
