/*
 * Decides from a path's text alone, without looking at the disk, whether it is walked, counted or
 * left out. DispatchPath takes the extension and tries it against the lists the mode admits,
 * ignoring ASCII case.
 */
#include "core/measure/dispatch.h"

namespace quorvix {

std::string_view TakeExtension(std::string_view path) {
  size_t start = path.find_last_of("/\\");
  std::string_view name = start == std::string_view::npos ? path : path.substr(start + 1);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool ExtensionInList(std::string_view extension, const ExtList& list) {
  // Entries are compared without the dot, so ".CPP" matches the entry "cpp".
  if (extension.empty() || extension[0] != '.') return false;
  std::string_view rest = extension.substr(1);
  for (const std::string& entry : list)
    if (EqualsIgnoringAsciiCase(rest, entry)) return true;
  return false;
}

Dispatch DispatchPath(std::string_view path, int32_t nLang, const ExtList& cFamily,
                      const ExtList& objectPascal) {
  std::string_view extension = TakeExtension(path);
  // Tested before the mode, so "src/Makefile" counts as a folder even where the mode measures
  // nothing.
  if (extension.empty()) return Dispatch::kFolder;
  if ((nLang == kLangCFamily || nLang == kLangAuto) && ExtensionInList(extension, cFamily))
    return Dispatch::kCFamily;
  if ((nLang == kLangObjectPascal || nLang == kLangAuto) &&
      ExtensionInList(extension, objectPascal))
    return Dispatch::kObjectPascal;
  return Dispatch::kNotMeasured;
}

}  // namespace quorvix
