// An IIMCallback that records every call the panel makes, with its exact arguments, and passes it
// on to the host's own callback (when given) so the characters still reach the focused window.
#pragma once

#include <platform/input_method.h>

#include <ostream>
#include <vector>

struct HostEvent {
    enum Kind { VirtualKey, CharEvents } kind;
    UINT vk;
    UINT flags;  // SendVirtualKey's flags, or SendCharEvents' key flags
    UINT count = 1;
    UINT shift = 0;      // the first shift state
    UINT character = 0;  // the first character

    bool operator==(const HostEvent&) const = default;
};

// SendVirtualKey(vk, flags).
inline HostEvent Vk(UINT vk, UINT flags) {
    return {HostEvent::VirtualKey, vk, flags};
}
// SendCharEvents(vk, flags, 1, {flags}, {character}).
inline HostEvent Chars(UINT vk, UINT flags, UINT character) {
    return {HostEvent::CharEvents, vk, flags, 1, flags, character};
}
// SendCharEvents(c, 0, 1, {0}, {c}).
inline HostEvent Char(UINT c) {
    return Chars(c, 0, c);
}

std::ostream& operator<<(std::ostream& out, const HostEvent& e);

class RecordingCallback final : public IIMCallback {
  public:
    explicit RecordingCallback(IIMCallback* forward = nullptr) : forward_(forward) {}

    std::vector<HostEvent> events;
    // Every SendCharEvents must carry one character whose shift state equals its key flags.
    bool wellFormed = true;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO* info) override;
    HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE vk, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SendCharEvents(UINT vk, KEY_STATE_FLAGS keyFlags, UINT count,
                                             const KEY_STATE_FLAGS* shiftStates,
                                             const UINT* characters) override;
    HRESULT STDMETHODCALLTYPE SendString(LPCWSTR text, DWORD length) override;

    // The events recorded since the last call.
    std::vector<HostEvent> Take();

  private:
    IIMCallback* forward_;
};
