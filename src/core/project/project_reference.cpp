/*
 * Cuts the project file reference out of a workspace line by position alone, writing to the
 * caller's string only after every check has passed.
 */
#include "core/project/project_reference.h"

#include "core/measure/dispatch.h"

namespace quorvix {

bool TakeProjectReference(std::string_view line, std::string* reference) {
  if (line.size() < kProjectLinePrefix.size() ||
      !EqualsIgnoringAsciiCase(line.substr(0, kProjectLinePrefix.size()), kProjectLinePrefix))
    return false;
  std::string_view remainder = line.substr(kProjectLinePrefix.size());
  size_t dsp = remainder.find(".dsp");
  if (dsp == std::string_view::npos) return false;
  size_t end = dsp + 4;
  size_t equals = remainder.find('=');
  size_t start = equals == std::string_view::npos ? 0 : equals + 1;
  // Without this test, end - start would wrap to a huge unsigned length.
  if (start > end) return false;
  reference->assign(remainder.substr(start, end - start));
  return true;
}

}  // namespace quorvix
