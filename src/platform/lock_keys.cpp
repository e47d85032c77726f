/*
 * Finds a lock's state from two sources: the display server's answer is taken when there is one,
 * and the LED files are read otherwise. In both, nullopt means unknown and is kept apart from a
 * known off.
 */
#include "platform/lock_keys.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace quorvix::platform {
namespace {

std::string_view LedSuffix(LockKey key) {
  switch (key) {
    case LockKey::kKana:
      return "::kana";
    case LockKey::kCaps:
      return "::capslock";
    case LockKey::kNum:
      return "::numlock";
    case LockKey::kScroll:
      return "::scrolllock";
  }
  return "";
}

std::string_view IndicatorName(LockKey key) {
  switch (key) {
    case LockKey::kKana:
      return "Kana";
    case LockKey::kCaps:
      return "Caps Lock";
    case LockKey::kNum:
      return "Num Lock";
    case LockKey::kScroll:
      return "Scroll Lock";
  }
  return "";
}

}  // namespace

std::optional<bool> IndicatorLockState(LockKey key, const std::vector<std::string>& names,
                                       uint32_t stateMask) {
  const std::string_view wanted = IndicatorName(key);
  // The mask has 32 bits, so a later name has no bit to read. With "Caps Lock" at index 1 and a
  // mask of 2, 2 >> 1 & 1 is 1: on.
  for (size_t i = 0; i < names.size() && i < 32; ++i) {
    if (names[i] == wanted) return (stateMask >> i & 1u) != 0;
  }
  return std::nullopt;
}

std::optional<bool> CurrentLockKeyState(LockKey key) {
  // Tests whether there is an answer, not its value: a display answer of off is returned without
  // reading the LEDs.
  if (std::optional<bool> display = DisplayLockKeyState(key)) return display;
  return LockKeyState(key);
}

std::optional<bool> LockKeyState(LockKey key, const std::string& ledsFolder) {
  namespace fs = std::filesystem;
  const std::string_view suffix = LedSuffix(key);
  std::optional<bool> state;
  std::error_code error;
  // A folder that cannot be opened sets `error`, so the loop is skipped and the result is nullopt.
  for (fs::directory_iterator it(ledsFolder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(suffix)) continue;
    std::ifstream in(it->path() / "brightness");
    long brightness = 0;
    if (!(in >> brightness)) continue;
    // Readings of 0 and then 1 give off, then on; a further 0 leaves it on.
    state = state.value_or(false) || brightness > 0;
  }
  return state;
}

}  // namespace quorvix::platform
