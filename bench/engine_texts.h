// The texts the engine benchmarks count: 64 MB of C lines, and 64 MB of
// files of twelve languages (engine_bench.cpp says which). Shared by
// engine_bench (time) and engine_once (one pass, for instruction counts).
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lang/language.h"

namespace quorvix::bench {

// Subtracting the start of the Languages() table from the entry's address gives its index, the
// form that LanguageSyntax and CompiledLanguageAt take. The id must be in the table: FindLanguage
// returns null for an unknown one, and no index can be formed from that.
inline size_t IndexOf(std::string_view id) {
  return static_cast<size_t>(FindLanguage(id) - Languages().data());
}

// Draws lines at random, with repeats, until the text has at least `size` bytes. Entries are
// appended whole, so the result ends with a complete entry and may be slightly longer than asked.
// `lines` must not be empty, because its size is the divisor of the draw. The same lines, size and
// seed give the same text.
inline std::string Shuffled(const std::vector<const char*>& lines, size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out;
  // The spare 256 bytes take the final entry's overshoot; the entries used in this header are all
  // shorter than that.
  out.reserve(size + 256);
  while (out.size() < size) out += lines[random() % lines.size()];
  return out;
}

// The first call builds the text and later calls return the same string, so callers fetch it
// before they start measuring. CKernel and CTable both count this one string, which is what makes
// their times comparable.
inline const std::string& CText() {
  static const std::string text =
      Shuffled({"#include <stdio.h>\n",
                "/* A block comment that explains the function below in some detail. */\n",
                "static int count_lines(const char *path, struct stat *st) {\n",
                "    for (int i = 0; i < n; ++i) { total += values[i] * weights[i]; }\n",
                "    // a line comment after indentation\n",
                "    printf(\"%s: %d lines, 'quoted' text\\n\", name, total);\n", "\n",
                " * continuation of a documentation comment block with words\n",
                "    return a / b * c;  /* trailing */\n",
                "\t\tif (x->next != NULL && y[3] == '\\'') z = \"//not a comment\";\n", "}\n"},
               64u << 20, 42);
  return text;
}

struct File {
  // Index into Languages(), as IndexOf returns it.
  size_t language;
  std::string bytes;
};

// Files of 4 to 64 KB, each of one language, 64 MB in all.
inline const std::vector<File>& MixFiles() {
  // Built once, on the first call. engine_once calls MixFiles before its pass for this reason,
  // leaving only the lookup inside it.
  static const std::vector<File> files = [] {
    // An entry is the unit of shuffling and need not be a single line: Lua's long comment spans
    // two lines in one entry, so its opening and closing brackets cannot be separated.
    const std::vector<std::pair<const char*, std::vector<const char*>>> languages = {
        {"python",
         {"import os\n", "def count(path, *, limit=None):\n", "    \"\"\"Count the lines.\"\"\"\n",
          "    for line in open(path):  # each line\n", "        total += len(line.strip())\n",
          "\n", "    return {'a': 1, \"b\": [x for x in y if x]}\n", "# a comment line\n"}},
        {"java",
         {"package org.example.util;\n", "/** Javadoc for the class. */\n",
          "public final class Counter implements Runnable {\n",
          "    private final Map<String, Integer> counts = new HashMap<>();\n",
          "    // a line comment\n", "        String s = \"a \\\"quoted\\\" // text\";\n", "\n",
          "    }\n"}},
        {"javascript",
         {"import { count } from './count.js';\n",
          "const total = items.reduce((a, b) => a + b, 0);\n", "// a comment\n",
          "  return `line ${n}: ${text}`;\n", "/* block */\n", "\n",
          "  if (x === 'y') { console.log(\"z\"); }\n", "};\n"}},
        {"go",
         {"package main\n", "import \"fmt\"\n", "func count(path string) (int, error) {\n",
          "\t// a comment\n", "\tfmt.Printf(\"%d\\n\", n)\n", "\ts := `raw string`\n", "\n",
          "}\n"}},
        {"rust",
         {"use std::collections::HashMap;\n", "/// Documentation comment.\n",
          "pub fn count(path: &str) -> Result<usize, Error> {\n", "    let s = \"text\";\n",
          "    // a comment\n", "    let c = 'x';\n", "\n", "}\n"}},
        {"sql",
         {"SELECT id, name FROM users WHERE name = 'O''Brien';\n", "-- a comment\n",
          "/* a block */\n", "INSERT INTO t (a, b) VALUES (1, 'x');\n", "\n",
          "CREATE INDEX i ON t (a);\n"}},
        {"shell",
         {"#!/bin/sh\n", "set -eu\n", "for f in \"$@\"; do\n", "  echo \"$f\" # print\n",
          "  # a comment\n", "done\n", "\n", "x=${#y}\n"}},
        {"ruby",
         {"require 'json'\n", "class Counter\n", "  # a comment\n",
          "  def count(path) = File.read(path).lines.size\n", "  puts \"#{x} lines\"\n", "\n",
          "end\n"}},
        {"php",
         {"<?php\n", "namespace App;\n", "// a comment\n", "function count($p) { return 1; }\n",
          "$s = 'it\\'s';\n", "# hash comment\n", "\n"}},
        {"csharp",
         {"using System;\n", "namespace Example {\n", "    // a comment\n",
          "    var s = @\"C:\\path\";\n", "    Console.WriteLine(\"{0}\", x);\n", "\n", "}\n"}},
        {"lua",
         {"local t = {}\n", "-- a comment\n", "--[[ long\ncomment ]]\n", "print(\"x\")\n",
          "local s = [[long string]]\n", "\n", "end\n"}},
        {"yaml",
         {"key: value\n", "# a comment\n", "list:\n", "  - item # trailing\n", "\n",
          "url: http://example.com/#x\n"}},
    };
    // This one generator picks each file's language, size and seed in turn. Adding, removing or
    // reordering a draw changes all the files after it, and results would no longer compare with
    // earlier ones.
    std::mt19937 random(7);
    std::vector<File> out;
    size_t total = 0;
    while (total < (64u << 20)) {
      const auto& [id, lines] = languages[random() % languages.size()];
      // The remainder is 0 to 61,439, so the requested size is 4,096 to 65,535 bytes. The average
      // is near 34,800, which makes about 1,900 files in the mix.
      const size_t size = 4096 + random() % 61440;
      // A seed of its own gives each file a different order of lines, even when language and size
      // repeat.
      out.push_back({IndexOf(id), Shuffled(lines, size, static_cast<unsigned>(random()))});
      // Adds the real length, including what Shuffled went over the requested size.
      total += out.back().bytes.size();
    }
    return out;
  }();
  return files;
}

}  // namespace quorvix::bench
