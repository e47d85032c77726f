// The per-user settings store, seen as the four profile operations: integer
// and string values, each named by a section and an entry. The window's
// implementation keeps them in the user's settings file; tests use an
// in-memory one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvix {

class Profile {
 public:
  virtual ~Profile() = default;

  // Returns the integer stored under section/entry, or nDefault when there
  // is none or it cannot be read as an integer.
  virtual int32_t GetProfileInt(std::string_view section, std::string_view entry,
                                int32_t nDefault) = 0;

  // Returns the string stored under section/entry, or strDefault when there
  // is none or it cannot be read.
  virtual std::string GetProfileString(std::string_view section, std::string_view entry,
                                       std::string_view strDefault) = 0;

  // Store a value under section/entry, replacing what was there. A write
  // that fails is dropped: settings are written at the end of a run, when
  // nothing is left to tell.
  virtual void WriteProfileInt(std::string_view section, std::string_view entry,
                               int32_t nValue) = 0;
  virtual void WriteProfileString(std::string_view section, std::string_view entry,
                                  std::string_view strValue) = 0;
};

}  // namespace quorvix
