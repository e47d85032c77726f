// The per-user settings store behind the profile operations: QSettings in
// the native format, organisation and application "Quorvix" (on Linux the
// INI file ~/.config/Quorvix/Quorvix.conf, which quorvix-cli reads too).
// A section is a group, an entry a key in it.
#pragma once

#include <QSettings>
#include <memory>

#include "core/frame/profile.h"

namespace quorvix::platform {

class SettingsProfile final : public Profile {
 public:
  // The user's store. Tests redirect it with
  // QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir).
  SettingsProfile();
  // The INI file at `fileName` (used where a store other than the user's is
  // wanted explicitly).
  explicit SettingsProfile(const QString& fileName);
  ~SettingsProfile() override;  // writes what is pending

  // A stored value that is not an integer in the 32-bit range (text, a
  // list, out of range) reads as nDefault.
  int32_t GetProfileInt(std::string_view section, std::string_view entry,
                        int32_t nDefault) override;
  // A value stored without quotes that holds commas reads back as the text
  // with its commas (QSettings would read it as a list).
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view strDefault) override;
  void WriteProfileInt(std::string_view section, std::string_view entry, int32_t nValue) override;
  void WriteProfileString(std::string_view section, std::string_view entry,
                          std::string_view strValue) override;

  // Removes `section` with every entry in it.
  void RemoveSection(std::string_view section);
  // True when section/entry holds a value.
  bool Contains(std::string_view section, std::string_view entry);

  // Writes pending changes to the file now; false when the file cannot be
  // written (the changes stay pending).
  bool Sync();
  QString fileName() const { return m_settings->fileName(); }

 private:
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace quorvix::platform
