/*
 * Writes, removes and checks the automation record, all in one section of the given settings
 * store. Removal drops the whole section, including anything else kept in it.
 */
#include "platform/automation_registration.h"

namespace quorvix::platform {

void RegisterAutomation(SettingsProfile& store) {
  store.WriteProfileString(kAutomationSection, "ProgID", kAutomationProgId);
  store.WriteProfileString(kAutomationSection, "CLSID", kAutomationClassId);
  store.WriteProfileString(kAutomationSection, "Name", kAutomationTypeName);
}

void UnregisterAutomation(SettingsProfile& store) { store.RemoveSection(kAutomationSection); }

bool IsAutomationRegistered(SettingsProfile& store) {
  // An absent entry reads as the empty default, which equals neither constant.
  return store.GetProfileString(kAutomationSection, "ProgID", "") == kAutomationProgId &&
         store.GetProfileString(kAutomationSection, "CLSID", "") == kAutomationClassId;
}

}  // namespace quorvix::platform
