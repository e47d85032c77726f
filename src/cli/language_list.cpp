/*
 * Describes the languages of the syntax table in one string, as JSON or as one tab-separated line
 * each. LanguageListText walks Languages() once, collects each language's lists as plain strings
 * and only then branches on the format, so both formats show the same wording. CommentText and
 * StringText turn the table's forms into that wording. The extensions and the on/off state come
 * from the target selection, everything else from the table.
 */
#include "cli/language_list.h"

#include "cli/json_text.h"
#include "core/lang/language.h"

namespace quorvix::cli {
namespace {

std::string CommentText(const CommentForm& form) {
  std::string text(form.open);
  // A long bracket joins the opener directly, so "--" becomes "--[[ ... ]]", and `close` is not
  // looked at.
  if (form.longBracket) text += "[[";
  if (form.longBracket)
    text += " ... ]]";
  else if (!form.close.empty())
    text.append(" ... ").append(form.close);
  else
    text += " ...";
  switch (form.place) {
    case Place::kAnywhere:
      break;
    case Place::kLineStart:
      text += " (at a line's start)";
      break;
    case Place::kCommandStart:
      text.append(" (at a line's start or after ").append(form.set).append(")");
      break;
    case Place::kAfter:
      text += " (after a blank";
      if (!form.set.empty()) text.append(" or ").append(form.set);
      text += ")";
      break;
    case Place::kNotAfter:
      text.append(" (not after ").append(form.set).append(")");
      break;
    case Place::kColumn:
      // The table counts columns from 0, the text from 1: column 6 is shown as 7.
      text += " (in column " + std::to_string(form.column + 1) + ": the whole line)";
      break;
  }
  if (form.nests) text += " (nests)";
  if (form.word) text += " (a word)";
  if (form.caseless) text += " (any case)";
  if (form.closeAtLineStart) text += " (closer at a line's start)";
  if (!form.codeWords.empty()) {
    text += " (code at a line's start before";
    for (std::string_view word : form.codeWords) text.append(" ").append(word);
    text += ")";
  }
  return text;
}

// `raw` chooses the ending, and each ending is worded to follow prefix and opener directly: R and
// a double quote give R"delim( ... )delim", and "[" gives "[=[ ... ]=]".
std::string StringText(const StringForm& form) {
  std::string text(form.prefix);
  text += form.open;
  switch (form.raw) {
    case Raw::kNone:
      // An empty `close` stands for a string that ends with its line.
      text.append(" ... ").append(form.close.empty() ? "(line end)" : form.close);
      break;
    case Raw::kDelimiter:
      text += "delim( ... )delim\"";
      break;
    case Raw::kHashes:
      text += " ... \" with as many #";
      break;
    case Raw::kLongBracket:
      text += "=[ ... ]=]";
      break;
    case Raw::kQuoteRun:
      text += " ... as many quotes";
      break;
  }
  // 0 means that the string has no escape character.
  if (form.escape != 0) text.append(" (escape ").append(1, form.escape).append(")");
  if (form.doubled) text += " (doubled quote)";
  if (form.multiline) text += " (multi-line)";
  if (form.docstring) text += " (docstring)";
  if (!form.docPrefixes.empty()) text.append(" (prefixes ").append(form.docPrefixes).append(")");
  if (form.holes) text += " (${...} holes)";
  return text;
}

// The result of AppendJsonString is not used: a byte outside UTF-8 shows as U+FFFD with no exact
// copy beside it.
void AppendJsonArray(std::string* out, const std::vector<std::string>& items) {
  out->push_back('[');
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out->push_back(',');
    AppendJsonString(out, items[i]);
  }
  out->push_back(']');
}

// "c" and "h" with the prefix "." give ".c .h"; no items give "-", so the field is not left empty.
std::string Joined(const std::vector<std::string>& items, std::string_view prefix) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ' ';
    text.append(prefix).append(item);
  }
  return text.empty() ? "-" : text;
}

}  // namespace

std::string LanguageListText(const TargetSelection& targets, OutputFormat format) {
  const LanguageSettings& settings = targets.languages;
  std::string out = format == OutputFormat::kJson ? "{\"languages\":[" : "";
  bool first = true;
  for (const Language& language : Languages()) {
    // With `enabled` off, every language shows as off, whatever its own setting.
    const bool on = settings.enabled && settings.IsOn(language.id);
    std::vector<std::string> extensions, names, interpreters, comments, strings;
    for (const std::string& extension : settings.ExtensionsOf(language.id))
      extensions.push_back(extension);
    for (std::string_view name : language.fileNames) names.emplace_back(name);
    for (std::string_view name : language.interpreters) interpreters.emplace_back(name);
    for (const CommentForm& form : language.comments) comments.push_back(CommentText(form));
    for (const StringForm& form : language.strings) strings.push_back(StringText(form));
    // These two rules concern code outside strings and have no StringForm, so they join the list
    // as sentences.
    if (language.codeEscape != 0)
      strings.push_back(
          std::string("outside strings ") + language.codeEscape + " makes the next byte ordinary" +
          (language.codeEscapeTakesBackslash ? " (after a backslash, the next two)" : ""));
    if (language.bracesQuote)
      strings.emplace_back("outside strings { ... } nest, and no string opens inside them");
    if (format == OutputFormat::kJson) {
      out += first ? "\n{" : ",\n{";
      out += "\"id\":";
      AppendJsonString(&out, language.id);
      out += ",\"name\":";
      AppendJsonString(&out, language.name);
      out += on ? ",\"on\":true" : ",\"on\":false";
      out += ",\"extensions\":";
      AppendJsonArray(&out, extensions);
      out += ",\"fileNames\":";
      AppendJsonArray(&out, names);
      out += ",\"interpreters\":";
      AppendJsonArray(&out, interpreters);
      out += ",\"comments\":";
      AppendJsonArray(&out, comments);
      out += ",\"strings\":";
      AppendJsonArray(&out, strings);
      out += ",\"unsupported\":";
      AppendJsonString(&out, language.unsupported);
      out += '}';
    } else {
      out.append(language.id).append("\t").append(language.name);
      out.append(on ? "\ton" : "\toff");
      out.append("\textensions: ").append(Joined(extensions, "."));
      out.append("\tnames: ").append(Joined(names, ""));
      out.append("\t#!: ").append(Joined(interpreters, ""));
      out.append("\tcomments: ");
      for (size_t i = 0; i < comments.size(); ++i) out.append(i ? " | " : "").append(comments[i]);
      if (comments.empty()) out += "-";
      out.append("\tstrings: ");
      for (size_t i = 0; i < strings.size(); ++i) out.append(i ? " | " : "").append(strings[i]);
      if (strings.empty()) out += "-";
      // Last and only when there is something to say, so the fields before it keep their places;
      // the JSON has the member even when it is empty.
      if (!language.unsupported.empty()) out.append("\tnot known: ").append(language.unsupported);
      out += '\n';
    }
    first = false;
  }
  if (format == OutputFormat::kJson) out += "\n]}\n";
  return out;
}

}  // namespace quorvix::cli
