// The lock indicators read the keyboards' LEDs.
#include "platform/lock_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace quorvix::platform {
namespace {

void AddLed(const std::filesystem::path& root, const std::string& name, const char* brightness) {
  std::filesystem::create_directories(root / name);
  std::ofstream(root / name / "brightness") << brightness;
}

TEST(LockKeys, AnyLitLedOfTheKindMeansOnAndNoLedMeansUnknown) {
  quorvix::testing::TempDir dir;
  const std::filesystem::path root = dir.path();
  AddLed(root, "input3::capslock", "0\n");
  AddLed(root, "input7::capslock", "1\n");  // a second keyboard with the lock on
  AddLed(root, "input3::numlock", "0\n");
  AddLed(root, "input3::scrolllock", "garbage");  // unreadable: ignored
  AddLed(root, "phy0-led", "1\n");

  EXPECT_EQ(LockKeyState(LockKey::kCaps, root.string()), std::optional<bool>(true));
  EXPECT_EQ(LockKeyState(LockKey::kNum, root.string()), std::optional<bool>(false));
  EXPECT_EQ(LockKeyState(LockKey::kScroll, root.string()), std::nullopt);
  EXPECT_EQ(LockKeyState(LockKey::kKana, root.string()), std::nullopt);
  EXPECT_EQ(LockKeyState(LockKey::kCaps, (root / "missing").string()), std::nullopt);
}

}  // namespace
}  // namespace quorvix::platform

namespace quorvix::platform {
namespace {

// XKB's indicators are found by name, wherever the keymap puts them.
TEST(LockKeys, XkbIndicatorsAreReadByName) {
  const std::vector<std::string> names = {"Caps Lock", "Num Lock", "", "Shift Lock",
                                          "Kana",      "",         "", "Scroll Lock"};
  const uint32_t lit = 1u << 1 | 1u << 7;  // Num Lock and Scroll Lock
  EXPECT_EQ(IndicatorLockState(LockKey::kCaps, names, lit), std::optional<bool>(false));
  EXPECT_EQ(IndicatorLockState(LockKey::kNum, names, lit), std::optional<bool>(true));
  EXPECT_EQ(IndicatorLockState(LockKey::kScroll, names, lit), std::optional<bool>(true));
  EXPECT_EQ(IndicatorLockState(LockKey::kKana, names, lit), std::optional<bool>(false));
  EXPECT_EQ(IndicatorLockState(LockKey::kKana, {"Caps Lock"}, 0xffffffffu), std::nullopt);
}

// Off X11 (the tests' offscreen platform) the display tells nothing and the
// LEDs decide.
TEST(LockKeys, OffscreenHasNoDisplayState) {
  EXPECT_EQ(DisplayLockKeyState(LockKey::kCaps), std::nullopt);
  EXPECT_EQ(CurrentLockKeyState(LockKey::kCaps), LockKeyState(LockKey::kCaps));
}

}  // namespace
}  // namespace quorvix::platform
