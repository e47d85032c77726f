// Whether the lock keys (kana, caps, num, scroll) are on, for the status
// bar's indicators. Linux has no call that answers this for every desktop;
// the keyboard's LEDs do: the kernel shows them under /sys/class/leds as
// "<device>::capslock", "::numlock", "::scrolllock" and "::kana". A lock
// counts as on when any keyboard's LED of that kind is lit.
#pragma once

#include <optional>
#include <string>

namespace quorvix::platform {

enum class LockKey { kKana, kCaps, kNum, kScroll };

// The lock's state as the LEDs under `ledsFolder` tell it; nullopt when no
// LED of that kind can be read (no keyboard with that LED, a sandbox).
std::optional<bool> LockKeyState(LockKey key, const std::string& ledsFolder = "/sys/class/leds");

}  // namespace quorvix::platform
