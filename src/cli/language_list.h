// --list-languages: every language of the syntax table with the files it
// takes and the forms it knows, as text (one language a line) or JSON.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "core/lang/syntax_chooser.h"

namespace quorvix::cli {

// `targets` says which languages a run would measure ("on") and the
// extensions in force (the user's where changed).
std::string LanguageListText(const TargetSelection& targets, OutputFormat format);

}  // namespace quorvix::cli
