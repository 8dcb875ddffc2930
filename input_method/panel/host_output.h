// What the panel sends to the focused application, through the host's IIMCallback. With no
// callback registered nothing is sent; results are never examined.
#pragma once

#include <platform/input_method.h>

// The flag combinations the panel sends.
inline constexpr DWORD KeyDownSilent = KEYEVENTF_SILENT;
inline constexpr DWORD KeyUpSilent = KEYEVENTF_KEYUP | KEYEVENTF_SILENT;
// A key released without a character of its own.
inline constexpr UINT KeyStateReleased = KeyShiftNoCharacterFlag | KeyStatePrevDownFlag;

void SendVirtualKey(BYTE vk, DWORD flags);
// One character: SendCharEvents(vk, keyFlags, 1, {keyFlags}, {character}).
void SendOneCharEvent(UINT vk, UINT keyFlags, UINT character);
// SendCharEvents(c, 0, 1, {0}, {c}).
void SendCharacter(UINT c);
