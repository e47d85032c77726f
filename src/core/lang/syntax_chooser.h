// Which rules measure a file: the one decision every front end (the window,
// the command line, the comparison) asks, so that all of them measure the
// same files the same way.
//
// With the other languages off (the default) it is today's decision by the
// extension lists and the analysis-target mode, and nothing else. With them
// on, the C-family and ObjectPascal lists keep their extensions first, the
// VBScript list measures with the VBScript description, and then the table
// decides: an exact file name (Makefile), an extension, and for a name
// without extension the interpreter its #! line names.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/frame/ext_list.h"
#include "core/measure/step_counter.h"

namespace quorvix {

// The user's choices about the other languages (stored in settings).
struct LanguageSettings {
  bool enabled = false;       // measure the other languages at all
  bool cEscapes = false;      // the C family with standard C escapes (Syntax::kCFamilyEscapes)
  std::set<std::string> off;  // ids of languages switched off
  std::map<std::string, ExtList> extensions;  // ids whose extensions the user changed

  // Whether `id` is measured when the other languages are on.
  bool IsOn(std::string_view id) const { return off.count(std::string(id)) == 0; }
  // The extensions `id` takes: the user's, else the table's.
  ExtList ExtensionsOf(std::string_view id) const;
  bool operator==(const LanguageSettings&) const = default;
};

// Everything that decides what is measured.
struct TargetSelection {
  int32_t lang = -1;  // the analysis-target mode (dispatch.h: kLangAuto ...)
  ExtList cFamily, objectPascal, vbScript;
  LanguageSettings languages;
};

class SyntaxChooser {
 public:
  explicit SyntaxChooser(TargetSelection selection);

  // The syntax that measures the file at `path` (a file, never a folder), or
  // nullopt when none does. Syntax::kByFirstLine when only the file's first
  // line can tell.
  std::optional<Syntax> ForFile(std::string_view path) const;

  // The language a file's first bytes name with a #! line ("#!/bin/sh",
  // "#!/usr/bin/env python3"), among those measured; nullopt for none.
  std::optional<Syntax> ForFirstLine(std::string_view firstBytes) const;

  const TargetSelection& selection() const { return m_selection; }

 private:
  std::optional<Syntax> OnList(std::string_view extension) const;

  TargetSelection m_selection;
  bool m_others = false;  // the other languages take part in this mode
  std::optional<Syntax> m_vbScript;
  std::unordered_map<std::string, Syntax> m_byExtension;  // lower case, without the dot
  std::unordered_map<std::string, Syntax> m_byName;
  std::unordered_map<std::string, Syntax> m_byInterpreter;
};

// The id of a syntax for reports ("c-family", "object-pascal", "python").
std::string_view SyntaxId(Syntax syntax);

}  // namespace quorvix
