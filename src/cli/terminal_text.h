// Names made safe to show on a terminal: a file name may hold bytes that a
// terminal takes for commands (ESC starts an escape sequence, CR returns to
// the start of the line and lets a name overwrite what came before).
#pragma once

#include <string>
#include <string_view>

namespace quorvix::cli {

// `text` with every control character written as a visible escape: ESC as
// \e, CR as \r, LF as \n, tab as \t, any other C0 byte and DEL as \xNN, and
// the C1 controls U+0080..U+009F (which some terminals obey too) as \u00NN.
// Everything else is kept as it is.
std::string EscapeControls(std::string_view text);

// Whether EscapeControls would change `text`.
bool HasControls(std::string_view text);

}  // namespace quorvix::cli
