// The record of the program's automation document type in the user's
// settings store. Linux has no automation server registry: the record only
// keeps what a normal start registers, and the unregister switches remove
// it again.
//
//   Section "Automation": ProgID = "Quorvix.Document",
//                         CLSID  = the program's class identifier,
//                         Name   = "Quorvi Document"
#pragma once

#include "platform/settings_profile.h"

namespace quorvix::platform {

inline constexpr char kAutomationSection[] = "Automation";
inline constexpr char kAutomationProgId[] = "Quorvix.Document";
inline constexpr char kAutomationClassId[] = "{9B7E4953-E207-4BEB-9141-0C6FD4CF8EF6}";
inline constexpr char kAutomationTypeName[] = "Quorvi Document";

// Writes the record (on every start that is not an automation start).
void RegisterAutomation(SettingsProfile& store);

// Removes the record; nothing happens when there is none.
void UnregisterAutomation(SettingsProfile& store);

// True when the store holds the record as RegisterAutomation writes it.
bool IsAutomationRegistered(SettingsProfile& store);

}  // namespace quorvix::platform
