/*
 * Maps a file to the syntax that measures it, first by its path and, when the path cannot tell, by
 * its first line. The constructor turns the selection into three lookup maps plus two markers, and
 * the const queries only read them afterwards. ForFile tries the extension lists, then the exact
 * name, then the extension map; if it answers kByFirstLine, the caller is expected to pass the
 * file's opening bytes to ForFirstLine. SyntaxId turns the chosen value back into a report id.
 */
#include "core/lang/syntax_chooser.h"

#include "core/lang/language.h"
#include "core/measure/dispatch.h"

namespace quorvix {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // Only ASCII letters change ('A' 65 becomes 'a' 97); other bytes, UTF-8 ones included, pass
  // through whatever the locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

ExtList LanguageSettings::ExtensionsOf(std::string_view id) const {
  // The user's entry replaces the table's list outright, so an empty entry leaves the language
  // without extensions.
  if (const auto it = extensions.find(std::string(id)); it != extensions.end()) return it->second;
  ExtList list;
  if (const Language* language = FindLanguage(id))
    for (std::string_view extension : language->extensions) list.emplace_back(extension);
  return list;
}

SyntaxChooser::SyntaxChooser(TargetSelection selection) : m_selection(std::move(selection)) {
  const LanguageSettings& settings = m_selection.languages;
  // Leaving here keeps the maps and m_vbScript empty and m_others false, so only the C-family and
  // ObjectPascal lists can match.
  if (!settings.enabled) return;
  const std::vector<Language>& languages = Languages();
  for (size_t i = 0; i < languages.size(); ++i) {
    const Language& language = languages[i];
    if (!settings.IsOn(language.id)) continue;
    // The index must be the position in the full table, counting switched-off languages, because
    // SyntaxId uses it to index Languages() again.
    const Syntax syntax = LanguageSyntax(i);
    if (language.id == "vbscript") m_vbScript = syntax;
    // The first language in the table keeps a name or an extension.
    for (const std::string& extension : settings.ExtensionsOf(language.id))
      if (!extension.empty()) m_byExtension.emplace(LowerCase(extension), syntax);
    // Names keep their case, unlike extensions, and ForFile looks them up unchanged.
    for (std::string_view name : language.fileNames) m_byName.emplace(name, syntax);
    for (std::string_view interpreter : language.interpreters)
      m_byInterpreter.emplace(interpreter, syntax);
  }
  // With one fixed target mode the maps are still filled, but ForFile stops before reading them.
  m_others = m_selection.lang == kLangAuto;
}

std::optional<Syntax> SyntaxChooser::OnList(std::string_view extension) const {
  const int32_t mode = m_selection.lang;
  // In auto mode this test comes first, so an extension on several lists goes to the C family.
  if ((mode == kLangCFamily || mode == kLangAuto) &&
      ExtensionInList(extension, m_selection.cFamily))
    return m_selection.languages.cEscapes ? Syntax::kCFamilyEscapes : Syntax::kCFamily;
  if ((mode == kLangObjectPascal || mode == kLangAuto) &&
      ExtensionInList(extension, m_selection.objectPascal))
    return Syntax::kObjectPascal;
  // m_vbScript is empty when VBScript or the other languages are off, and then its list matches
  // nothing.
  if (m_vbScript && (mode == kLangVbScript || mode == kLangAuto) &&
      ExtensionInList(extension, m_selection.vbScript))
    return m_vbScript;
  return std::nullopt;
}

std::optional<Syntax> SyntaxChooser::ForFile(std::string_view path) const {
  const std::string_view extension = TakeExtension(path);
  if (!extension.empty())
    if (std::optional<Syntax> listed = OnList(extension)) return listed;
  if (!m_others) return std::nullopt;
  const std::string_view name = BaseName(path);
  if (const auto it = m_byName.find(std::string(name)); it != m_byName.end()) return it->second;
  // A bare dot has size 1 and skips this branch and the next, giving nullopt.
  if (extension.size() > 1) {
    const auto it = m_byExtension.find(LowerCase(extension.substr(1)));
    return it != m_byExtension.end() ? std::optional(it->second) : std::nullopt;
  }
  if (extension.empty() && !m_byInterpreter.empty()) return Syntax::kByFirstLine;
  return std::nullopt;
}

std::optional<Syntax> SyntaxChooser::ForFirstLine(std::string_view bytes) const {
  if (bytes.size() < 2 || bytes[0] != '#' || bytes[1] != '!') return std::nullopt;
  // For "#!/bin/sh\n" the line feed is at 9, so 7 bytes, "/bin/sh", remain.
  std::string_view line =
      bytes.substr(2, bytes.find('\n') == std::string_view::npos ? std::string_view::npos
                                                                 : bytes.find('\n') - 2);
  // The words of the line: the program, then its arguments; "env" (with
  // its options and settings) hands over to the next word.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size() && words.size() < 8) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  for (size_t w = 0; w < words.size(); ++w) {
    std::string_view program = BaseName(words[w]);
    if (program == "env") {
      // "env -S LANG=C python3" skips two words and stops at python3. Indexing [0] is valid
      // because empty words are not stored.
      for (++w;
           w < words.size() && (words[w][0] == '-' || words[w].find('=') != std::string_view::npos);
           ++w) {
      }
      if (w == words.size()) return std::nullopt;
      program = BaseName(words[w]);
    }
    if (const auto it = m_byInterpreter.find(std::string(program)); it != m_byInterpreter.end())
      return it->second;
    // python3.11, perl5.36: the name without its version.
    const size_t digits = program.find_first_of("0123456789.");
    // The full name was tried above; python3.11 now gives the stem "python" and tries "python3",
    // then "python".
    if (digits != std::string_view::npos && digits > 0) {
      const std::string stem(program.substr(0, digits));
      if (program[digits] != '.') {
        const auto it = m_byInterpreter.find(stem + program[digits]);
        if (it != m_byInterpreter.end()) return it->second;
      }
      if (const auto it = m_byInterpreter.find(stem); it != m_byInterpreter.end())
        return it->second;
    }
    // An unknown program ends the search; its arguments are not tried as interpreters.
    return std::nullopt;
  }
  return std::nullopt;
}

std::string_view SyntaxId(Syntax syntax) {
  if (syntax == Syntax::kCFamily || syntax == Syntax::kCFamilyEscapes) return "c-family";
  if (syntax == Syntax::kObjectPascal) return "object-pascal";
  if (IsLanguageSyntax(syntax) && LanguageIndexOf(syntax) < Languages().size())
    return Languages()[LanguageIndexOf(syntax)].id;
  return "unknown";
}

}  // namespace quorvix
