// The names under which the program presents itself and keeps its settings.
#pragma once

namespace quorvix::platform {

// Caption of every message box and the part after " - " of the window title.
inline constexpr char kAppTitle[] = "Quorvix";
// Organisation and application of the per-user settings store.
inline constexpr char kOrganisationName[] = "Quorvix";
inline constexpr char kApplicationName[] = "Quorvix";
// The name of the empty (new) document, shown in the window title.
inline constexpr char kNewDocumentName[] = "Quorvi";

}  // namespace quorvix::platform
