/*
 * Maps section and entry names to keys of one QSettings object and converts between its QVariant
 * values and the Profile's integers and UTF-8 strings. The two constructors differ only in where
 * the store lies. Setters hand their values to QSettings, which may write them later; Sync and the
 * destructor ask for the write at once.
 */
#include "platform/settings_profile.h"

#include <QStringList>
#include <limits>

#include "platform/app_identity.h"

namespace quorvix::platform {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Key(std::string_view section, std::string_view entry) {
  return FromView(section) + '/' + FromView(entry);
}

}  // namespace

SettingsProfile::SettingsProfile()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QString::fromUtf8(kOrganisationName),
                                             QString::fromUtf8(kApplicationName))) {}

SettingsProfile::SettingsProfile(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

SettingsProfile::~SettingsProfile() { m_settings->sync(); }

int32_t SettingsProfile::GetProfileInt(std::string_view section, std::string_view entry,
                                       int32_t nDefault) {
  QVariant value = m_settings->value(Key(section, entry));
  // An INI value with an unquoted comma, such as 1,234, comes back as a string list, not as a
  // number.
  if (!value.isValid() || value.typeId() == QMetaType::QStringList) return nDefault;
  bool ok = false;
  // Goes through text because INI values are read as strings. Parsing in 64 bits leaves the range
  // test something to catch: 2147483648 parses, then gives nDefault.
  qlonglong number = value.toString().trimmed().toLongLong(&ok);
  if (!ok || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return nDefault;
  return static_cast<int32_t>(number);
}

std::string SettingsProfile::GetProfileString(std::string_view section, std::string_view entry,
                                              std::string_view strDefault) {
  QVariant value = m_settings->value(Key(section, entry));
  // The default stands in for an absent entry; a stored empty text is returned as empty.
  if (!value.isValid()) return std::string(strDefault);
  // A stored a,b arrives as the list "a", "b" and is joined back to "a,b".
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
  if (!value.canConvert<QString>()) return std::string(strDefault);
  return value.toString().toStdString();
}

void SettingsProfile::WriteProfileInt(std::string_view section, std::string_view entry,
                                      int32_t nValue) {
  m_settings->setValue(Key(section, entry), nValue);
}

void SettingsProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view strValue) {
  // A QString is written quoted when it holds a comma, so it reads back as
  // one text here and in quorvix-cli.
  m_settings->setValue(Key(section, entry), FromView(strValue));
}

void SettingsProfile::RemoveSection(std::string_view section) {
  // QSettings removes a key together with the keys below it, so the group name is enough.
  m_settings->remove(FromView(section));
}

bool SettingsProfile::Contains(std::string_view section, std::string_view entry) {
  return m_settings->contains(Key(section, entry));
}

bool SettingsProfile::Sync() {
  m_settings->sync();
  // setValue() returns no result, so a failed write shows only in the status after the sync.
  return m_settings->status() == QSettings::NoError;
}

}  // namespace quorvix::platform
