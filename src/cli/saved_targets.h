// What quorvix-cli measures when the command line does not say: the
// extension lists and the mode the Quorvix window saved in the user's
// settings, then built-in defaults.
#pragma once

#include <optional>

#include "cli/cli_options.h"
#include "core/lang/syntax_chooser.h"
#include "core/measure/dispatch.h"

namespace quorvix::cli {

// The lists, the mode and the other languages of a run.
using MeasureTargets = TargetSelection;

// The settings as the window stored them; nullopt for what is not stored.
struct SavedTargets {
  std::optional<std::string> ext;    // packed C-family list
  std::optional<std::string> opext;  // packed ObjectPascal list
  std::optional<int32_t> lang;
  std::optional<std::string> vbext;  // packed VBScript list
  LanguageSettings languages;        // the other languages (off when not stored)
  std::optional<std::string> language;  // the interface language: "ja", "en" or "auto"
};

// The file of the user's settings store (~/.config/Quorvix/Quorvix.conf).
std::string SavedSettingsFile();

// Reads the user's settings store. Reads only: nothing is created or written.
SavedTargets ReadSavedTargets();

// The lists and mode for a run: from the options when given; else the saved
// lists when either holds an entry; else the built-in lists. The mode: the
// option, else the saved mode, else auto. The other languages: --languages,
// else the saved setting (with the saved VBScript list and extensions).
MeasureTargets ChooseTargets(const CliOptions& options, const SavedTargets& saved);

// What --show-settings prints: the lists and the mode ChooseTargets picks,
// each with where it came from (an option, the window's saved settings and
// their file `settingsFile`, or the built-in lists).
std::string DescribeTargets(const CliOptions& options, const SavedTargets& saved,
                            const std::string& settingsFile);

// The built-in lists, for a first run with nothing saved.
ExtList DefaultCFamilyList();
ExtList DefaultObjectPascalList();

}  // namespace quorvix::cli
