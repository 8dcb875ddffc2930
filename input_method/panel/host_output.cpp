#include "panel/host_output.h"

#include "panel/panel_state.h"

void SendVirtualKey(BYTE vk, DWORD flags) {
    if (PanelState.HostCallback) PanelState.HostCallback->SendVirtualKey(vk, flags);
}

void SendOneCharEvent(UINT vk, UINT keyFlags, UINT character) {
    if (!PanelState.HostCallback) return;
    UINT shift[1] = {keyFlags};
    UINT chars[1] = {character};
    PanelState.HostCallback->SendCharEvents(vk, keyFlags, 1, shift, chars);
}

void SendCharacter(UINT c) {
    SendOneCharEvent(c, 0, c);
}
