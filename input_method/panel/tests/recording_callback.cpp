#include "recording_callback.h"

#include <iomanip>

std::ostream& operator<<(std::ostream& out, const HostEvent& e) {
    out << std::hex << std::showbase;
    if (e.kind == HostEvent::VirtualKey)
        out << "SendVirtualKey(" << e.vk << ", " << e.flags << ")";
    else
        out << "SendCharEvents(" << e.vk << ", " << e.flags << ", " << e.count << ", {" << e.shift
            << "}, {" << e.character << "})";
    return out << std::dec << std::noshowbase;
}

HRESULT RecordingCallback::QueryInterface(REFIID iid, void** out) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IIMCallback)) {
        *out = static_cast<IIMCallback*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecordingCallback::SetImInfo(IMINFO* info) {
    return forward_ ? forward_->SetImInfo(info) : S_OK;
}

HRESULT RecordingCallback::SendVirtualKey(BYTE vk, DWORD flags) {
    events.push_back(Vk(vk, flags));
    return forward_ ? forward_->SendVirtualKey(vk, flags) : S_OK;
}

HRESULT RecordingCallback::SendCharEvents(UINT vk, KEY_STATE_FLAGS keyFlags, UINT count,
                                          const KEY_STATE_FLAGS* shiftStates,
                                          const UINT* characters) {
    HostEvent e{HostEvent::CharEvents, vk, keyFlags, count};
    if (count >= 1 && shiftStates && characters) {
        e.shift = shiftStates[0];
        e.character = characters[0];
    }
    if (count != 1 || e.shift != keyFlags) wellFormed = false;
    events.push_back(e);
    return forward_ ? forward_->SendCharEvents(vk, keyFlags, count, shiftStates, characters) : S_OK;
}

HRESULT RecordingCallback::SendString(LPCWSTR text, DWORD length) {
    wellFormed = false;  // the panel never sends strings
    return forward_ ? forward_->SendString(text, length) : S_OK;
}

std::vector<HostEvent> RecordingCallback::Take() {
    std::vector<HostEvent> taken;
    taken.swap(events);
    return taken;
}
