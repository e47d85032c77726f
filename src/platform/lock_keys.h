// Whether the lock keys (kana, caps, num, scroll) are on, for the status
// bar's indicators. Linux has no call that answers this for every desktop.
// The display server knows best: on X11 its keyboard extension (XKB) keeps
// an indicator per lock, named "Caps Lock", "Num Lock", "Scroll Lock" and
// "Kana", lit or not whatever keyboard is attached (virtual and remote
// displays included). Elsewhere the keyboards' LEDs answer: the kernel shows
// them under /sys/class/leds as "<device>::capslock", "::numlock",
// "::scrolllock" and "::kana"; a lock counts as on when any keyboard's LED
// of that kind is lit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvix::platform {

enum class LockKey { kKana, kCaps, kNum, kScroll };

// The lock's state as the LEDs under `ledsFolder` tell it; nullopt when no
// LED of that kind can be read (no keyboard with that LED, a sandbox).
std::optional<bool> LockKeyState(LockKey key, const std::string& ledsFolder = "/sys/class/leds");

// The lock's state as the display server tells it (XKB on X11); nullopt on
// another platform or when the server does not say.
std::optional<bool> DisplayLockKeyState(LockKey key);

// The state the indicators show: the display server's, else the LEDs'.
std::optional<bool> CurrentLockKeyState(LockKey key);

// The lock's state from XKB's indicators: `names[i]` is the name of
// indicator i ("" when it has none), bit i of `stateMask` says whether it is
// lit. nullopt when no indicator has the lock's name.
std::optional<bool> IndicatorLockState(LockKey key, const std::vector<std::string>& names,
                                       uint32_t stateMask);

}  // namespace quorvix::platform
