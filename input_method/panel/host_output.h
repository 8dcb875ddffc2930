// What the panel sends to the focused application, through the host's IIMCallback. With no
// callback registered nothing is sent; results are never examined.
#pragma once

#include <platform/wintypes.h>

inline constexpr DWORD KeySilent = 4;              // KEYEVENTF_SILENT: key down
inline constexpr DWORD KeyUpSilent = 6;            // KEYEVENTF_KEYUP + KEYEVENTF_SILENT
inline constexpr UINT KeyStateDown = 0x80;         // KeyStateDownFlag
inline constexpr UINT KeyStateReleased = 0x10040;  // KeyShiftNoCharacterFlag + PrevDown
inline constexpr UINT KeyStateShift = 0x20000000;  // KeyShiftAnyShiftFlag

void SendVirtualKey(BYTE vk, DWORD flags);
// One character: SendCharEvents(vk, keyFlags, 1, {keyFlags}, {character}).
void SendOneCharEvent(UINT vk, UINT keyFlags, UINT character);
// SendCharEvents(c, 0, 1, {0}, {c}).
void SendCharacter(UINT c);
