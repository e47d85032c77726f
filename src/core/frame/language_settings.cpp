/*
 * Carries the other languages' switches, off list and edited extensions between the store and a
 * LanguageSettings value. Both directions walk the language table, and the loaded map holds just
 * the extension lists that differ from it. Saving therefore relies on the map: a language missing
 * from it counts as unedited.
 */
#include "core/frame/language_settings.h"

#include <string>

#include "core/frame/ext_list.h"
#include "core/lang/language.h"

namespace quorvix {
namespace {

// Stands for "no entry": no packed list can hold it.
constexpr std::string_view kAbsent = "\x01";

ExtList TableExtensions(const Language& language) {
  return ExtList(language.extensions.begin(), language.extensions.end());
}

}  // namespace

LanguageSettings LoadLanguageSettings(Profile& profile) {
  LanguageSettings settings;
  // Nonzero counts as on, so a stored 5 loads as true and is saved back as 1.
  settings.enabled = profile.GetProfileInt(kSectionLanguages, kEntryLanguagesOthers, 0) != 0;
  settings.cEscapes = profile.GetProfileInt(kSectionLanguages, kEntryLanguagesCEscapes, 0) != 0;
  ExtList off;
  UnpackExtList(profile.GetProfileString(kSectionLanguages, kEntryLanguagesOff, ""), &off);
  // Each id is replaced by the table's own spelling. One the table does not know is dropped here,
  // so the next save removes it from the store.
  for (const std::string& id : off)
    if (FindLanguage(id) != nullptr) settings.off.insert(std::string(FindLanguage(id)->id));
  for (const Language& language : Languages()) {
    const std::string packed =
        profile.GetProfileString(kSectionLanguageExtensions, language.id, kAbsent);
    // An entry that exists but is empty is not absent: it goes on to be unpacked and compared like
    // the others.
    if (packed == kAbsent) continue;
    ExtList list;
    UnpackExtList(packed, &list);
    // A stored list equal to the table's is no edit and gets no map entry.
    if (list != TableExtensions(language)) settings.extensions[std::string(language.id)] = list;
  }
  return settings;
}

void SaveLanguageSettings(Profile& profile, const LanguageSettings& settings) {
  profile.WriteProfileInt(kSectionLanguages, kEntryLanguagesOthers, settings.enabled ? 1 : 0);
  profile.WriteProfileInt(kSectionLanguages, kEntryLanguagesCEscapes, settings.cEscapes ? 1 : 0);
  ExtList off(settings.off.begin(), settings.off.end());
  profile.WriteProfileString(kSectionLanguages, kEntryLanguagesOff, PackExtList(off));
  for (const Language& language : Languages()) {
    // Profile has no way to delete an entry, so an edit taken back is overwritten with the table's
    // list, which the next load compares as equal and ignores.
    const auto edited = settings.extensions.find(std::string(language.id));
    if (edited != settings.extensions.end()) {
      profile.WriteProfileString(kSectionLanguageExtensions, language.id,
                                 PackExtList(edited->second));
    } else if (profile.GetProfileString(kSectionLanguageExtensions, language.id, kAbsent) !=
               kAbsent) {
      // Changed back: the table's list again.
      profile.WriteProfileString(kSectionLanguageExtensions, language.id,
                                 PackExtList(TableExtensions(language)));
    }
  }
}

}  // namespace quorvix
