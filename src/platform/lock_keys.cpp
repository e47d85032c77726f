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

}  // namespace

std::optional<bool> LockKeyState(LockKey key, const std::string& ledsFolder) {
  namespace fs = std::filesystem;
  const std::string_view suffix = LedSuffix(key);
  std::optional<bool> state;
  std::error_code error;
  for (fs::directory_iterator it(ledsFolder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(suffix)) continue;
    std::ifstream in(it->path() / "brightness");
    long brightness = 0;
    if (!(in >> brightness)) continue;
    state = state.value_or(false) || brightness > 0;
  }
  return state;
}

}  // namespace quorvix::platform
