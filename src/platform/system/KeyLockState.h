#pragma once
#include <optional>

// The three lock keys of the status bar's indicators.
enum class LockKey { Caps, Num, Scroll };

// Whether the lock key is on, where the system tells it (Windows); none elsewhere,
// because Qt offers no way to read it.
std::optional<bool> KeyLockState(LockKey key);
