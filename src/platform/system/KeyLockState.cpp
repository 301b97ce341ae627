/*
 * Reads a keyboard toggle through the Win32 key state.
 */
#include "KeyLockState.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <QtGlobal>

std::optional<bool> KeyLockState(LockKey key) {
#ifdef Q_OS_WIN
    const int virtualKey = key == LockKey::Caps ? VK_CAPITAL : key == LockKey::Num ? VK_NUMLOCK : VK_SCROLL;
    // The low bit is the toggle; the high bit says the key is held down.
    return (::GetKeyState(virtualKey) & 1) != 0;
#else
    Q_UNUSED(key);
    return std::nullopt;
#endif
}
