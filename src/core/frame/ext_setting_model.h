// The working part of the extension settings dialog, where the user edits
// the three extension lists: a choice of list (index 0, 1 or 2, see
// kTargetNames), a list box showing the entries of the chosen list, an edit
// field, and one toggle button that adds the edit text to the list box
// (caption kAddCaption) or takes the selected entry back into the edit field
// (caption kTakeBackCaption).
//
// The list box is a model (ListBoxModel); the dialog shows it and copies the
// user's selection into it. The list box is a working copy: an application
// list changes only in StoreList, which the dialog calls when the list
// choice gets the focus (before the user can change it) and on closing.
//
// Entries are kept as typed: not trimmed, not case-folded, no leading dot
// removed, no character refused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/ext_list.h"

namespace quorvix {

// The names of the three lists, in index order: C family, VBScript,
// ObjectPascal.
inline constexpr std::array<std::string_view, 3> kTargetNames = {
    "C/C++/C#/Java",
    "VB Script",
    "Object PASCAL",
};

// The two captions of the toggle button.
inline constexpr std::string_view kAddCaption = "＞＞";
inline constexpr std::string_view kTakeBackCaption = "＜＜";

// What the dialog has to tell the user; the dialog shows NoticeText in its
// message box (OK button).
enum class ExtNotice : uint8_t {
  kNone,
  kDuplicate,  // the entry is already in the list on view
  kEmptyList,  // closing needs at least one entry in the list on view
};

inline constexpr std::string_view kDuplicateMessage = "同一拡張子は追加できません。";
inline constexpr std::string_view kEmptyListMessage = "登録数１件以上必要です。";

// The message for `notice`; "" for kNone.
std::string_view NoticeText(ExtNotice notice);

// A single-selection list box that is not sorted.
struct ListBoxModel {
  std::vector<std::string> items;
  int32_t selected = -1;  // the selected item, -1 for none

  // The index of the first item equal to `text` when the ASCII letters A-Z
  // are taken for a-z (other bytes must match exactly), or -1 for none.
  int32_t FindStringExact(std::string_view text) const;
};

class ExtSettingModel {
 public:
  // The dialog edits the application's lists in place.
  // REQUIRES: the three lists outlive the model.
  ExtSettingModel(ExtList& ext, ExtList& vbExt, ExtList& opExt);

  // The list on view and the text of the edit field.
  ListBoxModel& ListBox() { return m_listBox; }
  const ListBoxModel& ListBox() const { return m_listBox; }
  std::string& Text() { return m_strExt; }
  const std::string& Text() const { return m_strExt; }

  // Empties the list box (no item selected), then fills it with the entries
  // of list nIndex in order. An index other than 0, 1 or 2 leaves it empty.
  void LoadList(int32_t nIndex);

  // Replaces list nIndex by the items of the list box, first to last. An
  // index other than 0, 1 or 2 changes no list.
  void StoreList(int32_t nIndex);

  // The toggle button under kAddCaption. An empty text adds nothing and
  // returns kNone. Otherwise, when the list box holds no item equal to the
  // text (FindStringExact), the text becomes its last item and kNone is
  // returned; when it holds one, nothing is added and kDuplicate is
  // returned. The text is emptied in every case.
  ExtNotice Add();

  // The toggle button under kTakeBackCaption. When an item is selected, its
  // text replaces the edit text and the item is removed, leaving no item
  // selected. Otherwise (or when `selected` is out of range) nothing changes.
  void TakeBack();

  // Closing: stores the list box into list nIndex (StoreList), then returns
  // kNone when the list box holds an entry, so the dialog may end, or
  // kEmptyList when it is empty: the dialog stays open, and list nIndex has
  // already been emptied. Only the list on view is checked.
  ExtNotice Close(int32_t nIndex);

 private:
  ExtList* AppList(int32_t nIndex);

  std::array<ExtList*, 3> m_lists;
  ListBoxModel m_listBox;
  std::string m_strExt;
};

}  // namespace quorvix
