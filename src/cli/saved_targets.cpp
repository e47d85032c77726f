/*
 * Reads the user's stored settings and settles which extension lists, mode and languages a run
 * measures. ReadSavedTargets copies the store into a SavedTargets, its list texts still packed;
 * ChooseTargets lays the command line's options over that and unpacks the lists. DescribeTargets
 * calls ChooseTargets for the values it prints, but finds their sources with tests of its own, so
 * a change in precedence has to be made in both.
 */
#include "cli/saved_targets.h"

#include <QSettings>
#include <QStringList>
#include <string>

#include "core/frame/language_settings.h"
#include "core/frame/settings_names.h"
#include "core/lang/language.h"

namespace quorvix::cli {
namespace {

// The store read through the profile operations, for the settings the core
// knows how to load. Reads only: the writes do nothing.
class ReadOnlyStore : public Profile {
 public:
  // Keeps a reference only: the QSettings must outlive this object, as the local store in
  // ReadSavedTargets does.
  explicit ReadOnlyStore(QSettings& store) : m_store(store) {}
  int32_t GetProfileInt(std::string_view section, std::string_view entry,
                        int32_t nDefault) override {
    // ok stays false for a missing entry and for a text that is no number, and both give nDefault;
    // a stored 0 is returned as 0.
    bool ok = false;
    const int value = m_store.value(Key(section, entry)).toInt(&ok);
    return ok ? value : nDefault;
  }
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view strDefault) override {
    const QVariant value = m_store.value(Key(section, entry));
    if (!value.isValid()) return std::string(strDefault);
    // QSettings splits an unquoted c,cpp at the comma into two strings. Joining puts the text back
    // together, where toString would give an empty string for a list of two.
    if (value.typeId() == QMetaType::QStringList)
      return value.toStringList().join(',').toStdString();
    return value.toString().toStdString();
  }
  void WriteProfileInt(std::string_view, std::string_view, int32_t) override {}
  void WriteProfileString(std::string_view, std::string_view, std::string_view) override {}

 private:
  static QString Key(std::string_view section, std::string_view entry) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
  }
  QSettings& m_store;
};

}  // namespace

std::string SavedSettingsFile() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quorvix", "Quorvix")
      .fileName()
      .toStdString();
}

SavedTargets ReadSavedTargets() {
  // The store of the Quorvix window: organisation and application "Quorvix"
  // in the native format, which on Linux is the INI file
  // ~/.config/Quorvix/Quorvix.conf.
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Quorvix", "Quorvix");
  SavedTargets saved;
  auto key = [](std::string_view section, std::string_view entry) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
  };
  // Only a missing key gives nullopt; an entry stored empty comes back as an empty text.
  auto text = [&store](const QString& key) -> std::optional<std::string> {
    QVariant value = store.value(key);
    if (!value.isValid()) return std::nullopt;
    // A packed list written without quotes reads back as a string list.
    if (value.typeId() == QMetaType::QStringList)
      return value.toStringList().join(',').toStdString();
    return value.toString().toStdString();
  };
  saved.ext = text(key(kSectionTarget, kEntryExt));
  saved.opext = text(key(kSectionTarget, kEntryOpExt));
  saved.vbext = text(key(kSectionTarget, kEntryVbExt));
  saved.language = text(key("Settings", "Language"));
  ReadOnlyStore profile(store);
  saved.languages = LoadLanguageSettings(profile);
  QVariant lang = store.value(key(kSectionMode, kEntryLang));
  bool ok = false;
  int value = lang.toInt(&ok);
  // A stored mode that is no number counts as not stored, so ChooseTargets goes on to the default.
  if (lang.isValid() && ok) saved.lang = value;
  return saved;
}

ExtList DefaultCFamilyList() {
  return {"c", "cpp", "cc", "cxx", "h", "hpp", "hh", "hxx", "cs", "java"};
}

ExtList DefaultObjectPascalList() { return {"pas", "pp", "dpr", "dpk", "lpr"}; }

MeasureTargets ChooseTargets(const CliOptions& options, const SavedTargets& saved) {
  MeasureTargets targets;
  // One of the two options is enough to set both saved lists and the built-in ones aside: with
  // --ext alone, the ObjectPascal list is not filled from the settings.
  if (options.ext || options.opext) {
    UnpackExtList(options.ext.value_or(""), &targets.cFamily);
    UnpackExtList(options.opext.value_or(""), &targets.objectPascal);
  } else {
    UnpackExtList(saved.ext.value_or(""), &targets.cFamily);
    UnpackExtList(saved.opext.value_or(""), &targets.objectPascal);
    // Tested after unpacking, and for both lists together: a saved ObjectPascal list with entries
    // keeps an empty C-family list empty.
    if (targets.cFamily.empty() && targets.objectPascal.empty()) {
      targets.cFamily = DefaultCFamilyList();
      targets.objectPascal = DefaultObjectPascalList();
    }
  }
  targets.lang = options.lang.value_or(saved.lang.value_or(kDefaultLang));
  // Taken from the settings even when --ext or --opext is given, since neither option speaks for
  // this list.
  UnpackExtList(saved.vbext.value_or(""), &targets.vbScript);
  targets.languages = saved.languages;
  if (options.cEscapes) targets.languages.cEscapes = true;
  if (options.languages) {
    const std::string& value = *options.languages;
    LanguageSettings& languages = targets.languages;
    // With "none" only this flag changes: the saved off set and extensions stay as they are.
    languages.enabled = value != "none";
    if (value == "all") {
      languages.off.clear();
    } else if (value != "none") {
      // Only the languages named.
      ExtList named;
      UnpackExtList(value + ",", &named);
      languages.off.clear();
      // Every language is switched off first, then the known names are taken out of the set again.
      // Naming two known languages thus leaves all but these two in off, and a name FindLanguage
      // does not find is skipped.
      for (const Language& language : Languages()) languages.off.insert(std::string(language.id));
      for (const std::string& id : named)
        if (const Language* language = FindLanguage(id))
          languages.off.erase(std::string(language->id));
    }
  }
  return targets;
}

}  // namespace quorvix::cli

namespace quorvix::cli {
namespace {

const char* ModeName(int32_t lang) {
  switch (lang) {
    case kLangAuto:
      return "auto";
    case kLangCFamily:
      return "c";
    case kLangObjectPascal:
      return "pascal";
    case kLangVbScript:
      return "vbscript";
    // Reached by a saved mode too, as ReadSavedTargets stores any number it can parse.
    default:
      return "none (an unknown mode measures nothing)";
  }
}

std::string ListText(const ExtList& list) {
  std::string text;
  // The comma follows each entry, the last too: c and cpp give "c,cpp,".
  for (const std::string& entry : list) text.append(entry).append(",");
  return text.empty() ? "(empty)" : text;
}

}  // namespace

std::string DescribeTargets(const CliOptions& options, const SavedTargets& saved,
                            const std::string& settingsFile) {
  const MeasureTargets targets = ChooseTargets(options, saved);
  const std::string store = "the window's saved settings (" + settingsFile + ")";
  std::string listsFrom;
  if (options.ext || options.opext) {
    listsFrom = "the options --ext and --opext";
  } else {
    ExtList c, pascal;
    // Unpacked as in ChooseTargets, so that a stored text without entries is not named as the
    // source.
    UnpackExtList(saved.ext.value_or(""), &c);
    UnpackExtList(saved.opext.value_or(""), &pascal);
    listsFrom = c.empty() && pascal.empty() ? "the built-in lists" : store;
  }
  const std::string modeFrom = options.lang ? "the option --mode"
                               : saved.lang ? store
                                            : "the built-in default";
  std::string text;
  text += "C-family list:     " + ListText(targets.cFamily) + "\n";
  text += "ObjectPascal list: " + ListText(targets.objectPascal) + "\n";
  text += "  from " + listsFrom + "\n";
  text += std::string("mode:              ") + ModeName(targets.lang) + "\n";
  text += "  from " + modeFrom + "\n";
  const LanguageSettings& languages = targets.languages;
  std::string others = "off";
  if (languages.enabled) {
    others = languages.off.empty() ? "all" : "";
    if (!languages.off.empty())
      for (const Language& language : Languages())
        if (languages.IsOn(language.id)) others.append(language.id).append(",");
    if (others.empty()) others = "(none switched on)";
  }
  text += "other languages:   " + others + "\n";
  text += std::string("C escapes:         ") + (languages.cEscapes ? "standard C" : "none") + "\n";
  // SavedTargets holds no mark of whether languages were stored, so the saved settings are named
  // when some value differs from the switched-off, empty state.
  text += std::string("  from ") +
          (options.languages ? "the option --languages"
           : languages.enabled || !languages.off.empty() || !languages.extensions.empty()
               ? store
               : "the built-in default") +
          "\n";
  return text;
}

}  // namespace quorvix::cli
