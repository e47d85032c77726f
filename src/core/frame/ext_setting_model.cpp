/*
 * Edits a working copy of one of three lists, moving entries between it and a text field. LoadList
 * fills the copy, Add and TakeBack change it, and StoreList or Close writes it back. The model
 * does not remember which list was loaded, so storing under another index overwrites that other
 * list.
 */
#include "core/frame/ext_setting_model.h"

#include <utility>

#include "core/measure/dispatch.h"

namespace quorvix {

std::string_view NoticeText(ExtNotice notice) {
  switch (notice) {
    case ExtNotice::kNone:
      return "";
    case ExtNotice::kDuplicate:
      return kDuplicateMessage;
    case ExtNotice::kEmptyList:
      return kEmptyListMessage;
  }
  return "";
}

int32_t ListBoxModel::FindStringExact(std::string_view text) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (EqualsIgnoringAsciiCase(items[i], text)) return static_cast<int32_t>(i);
  return -1;
}

ExtSettingModel::ExtSettingModel(ExtList& ext, ExtList& vbExt, ExtList& opExt)
    : m_lists{&ext, &vbExt, &opExt} {}

ExtList* ExtSettingModel::AppList(int32_t nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_lists.size()) return nullptr;
  return m_lists[static_cast<size_t>(nIndex)];
}

void ExtSettingModel::LoadList(int32_t nIndex) {
  m_listBox.items.clear();
  m_listBox.selected = -1;
  if (const ExtList* list = AppList(nIndex)) m_listBox.items = *list;
}

void ExtSettingModel::StoreList(int32_t nIndex) {
  if (ExtList* list = AppList(nIndex)) *list = m_listBox.items;
}

ExtNotice ExtSettingModel::Add() {
  if (m_strExt.empty()) return ExtNotice::kNone;
  ExtNotice notice = ExtNotice::kNone;
  // Case is ignored here: with "cpp" in the list, "CPP" is a duplicate.
  if (m_listBox.FindStringExact(m_strExt) < 0)
    m_listBox.items.push_back(m_strExt);
  else
    notice = ExtNotice::kDuplicate;
  m_strExt.clear();
  return notice;
}

void ExtSettingModel::TakeBack() {
  int32_t selected = m_listBox.selected;
  if (selected < 0 || static_cast<size_t>(selected) >= m_listBox.items.size()) return;
  auto item = m_listBox.items.begin() + selected;
  // The text must be taken before the erase, which moves the later items down over it.
  m_strExt = std::move(*item);
  m_listBox.items.erase(item);
  // Left as it was, the index would now select the item that followed, or lie past the end.
  m_listBox.selected = -1;
}

ExtNotice ExtSettingModel::Close(int32_t nIndex) {
  StoreList(nIndex);
  return m_listBox.items.empty() ? ExtNotice::kEmptyList : ExtNotice::kNone;
}

}  // namespace quorvix
