#include "core/project/project_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvix {
namespace {

std::optional<std::string> Take(std::string_view line) {
  std::string reference = "unchanged";
  if (!TakeProjectReference(line, &reference)) {
    EXPECT_EQ(reference, "unchanged");
    return std::nullopt;
  }
  return reference;
}

TEST(TakeProjectReferenceTest, CutsFromAfterTheFirstEqualsToTheEndOfTheFirstDsp) {
  const struct {
    std::string_view line;
    std::optional<std::string> reference;
  } cases[] = {
      // A quoted path keeps its opening quote and loses its closing one.
      {R"(Project: "Hello"=".\Hello\Hello.dsp" - Package Owner=<4>)", R"(".\Hello\Hello.dsp)"},
      {"Project: Hello=hello.dsp", "hello.dsp"},
      {"project: a=b.dsp", "b.dsp"},  // the prefix in any case of letters
      {"PROJECT: a=b.dsp", "b.dsp"},
      {"Project: dir/b.dsp", "dir/b.dsp"},  // no "=": from the remainder's first byte
      {"Project: .dsp", ".dsp"},
      {"Project: a=b.dspx", "b.dsp"},
      {"Project: a=x.dsp/y.dsp", "x.dsp"},  // the first ".dsp" ends it
      {"Project: a=b=c.dsp", "b=c.dsp"},    // the first "=" starts it
      {"Project: =c.dsp", "c.dsp"},
      {"Project: a=.dsp", ".dsp"},
      {R"(Project: "名前"="ソース\名前.dsp")", R"("ソース\名前.dsp)"},
      {"Project: a=b\r.dsp", "b\r.dsp"},
      // Lines that name no project.
      {"", std::nullopt},
      {"Project: ", std::nullopt},
      {"Project:", std::nullopt},
      {"Project:a=b.dsp", std::nullopt},    // the prefix's blank is missing
      {" Project: a=b.dsp", std::nullopt},  // indented
      {"\tProject: a=b.dsp", std::nullopt},
      {"Projekt: a=b.dsp", std::nullopt},
      {"Project: a=b.DSP", std::nullopt},  // ".dsp" is compared exactly
      {"Project: a=b.ds", std::nullopt},
      {"Project: b.dsp=a", std::nullopt},  // "=" after ".dsp": nothing to cut
      {"Project: b.dsp=", std::nullopt},
      {"Global: a=b.dsp", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(c.line), c.reference) << c.line;
}

}  // namespace
}  // namespace quorvix
