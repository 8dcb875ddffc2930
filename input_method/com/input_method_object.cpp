#include <new>

#include "com/server.h"
#include "com/server_object.h"
#include "com/settings_dialog_call.h"
#include "panel/panel_geometry.h"
#include "panel/panel_state.h"
#include "panel/panel_window.h"
#include "panel/pen_input.h"
#include "resources/bitmaps/bitmap_ids.h"

namespace {

constexpr WCHAR PanelClassName[] = u"42429670-ae04-11d0-a4f8-00aa00a749b9 - FullDvorakIMWndClass";
constexpr COLORREF ImageMaskColour = 0xC0C0C0;

// Adds bitmap `id` of the library to `list`; an image that does not load leaves the list empty.
void AddImage(HIMAGELIST list, int id) {
    HBITMAP bitmap = LoadBitmapW(PanelState.Instance, MAKEINTRESOURCEW(id));
    if (!bitmap) return;
    ImageList_AddMasked(list, bitmap, ImageMaskColour);
    DeleteObject(bitmap);
}

class InputMethodObject final
    : public ServerObject<InputMethodObject, IInputMethod, IID_IInputMethod> {
  public:
    InputMethodObject() : ServerObject(0) {}

    HRESULT STDMETHODCALLTYPE Select(HWND hostWindow) override {
        PanelStateRecord& p = PanelState;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PanelWindowProc;
        wc.hInstance = p.Instance;
        wc.lpszClassName = PanelClassName;
        if (!RegisterClassW(&wc)) return E_FAIL;
        p.PanelBitmap = LoadBitmapW(p.Instance, MAKEINTRESOURCEW(bitmap_ids::Panel));
        p.MemoryDC = CreateCompatibleDC(nullptr);
        p.OldBitmap = SelectObject(p.MemoryDC, p.PanelBitmap);
        // The real size comes with ReceiveSipInfo.
        p.PanelWindow = CreateWindowExW(0, PanelClassName, u"", WS_CHILD, 0, 0, 10, 10, hostWindow,
                                        nullptr, p.Instance, nullptr);
        ShowWindow(p.PanelWindow, SW_SHOWNOACTIVATE);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Deselect() override {
        PanelStateRecord& p = PanelState;
        OnPanelClosing();
        ImageList_Destroy(p.WideImages);
        ImageList_Destroy(p.NarrowImages);
        p.WideImages = nullptr;
        p.NarrowImages = nullptr;
        SelectObject(p.MemoryDC, p.OldBitmap);
        DeleteObject(p.PanelBitmap);
        DeleteDC(p.MemoryDC);
        DestroyWindow(p.PanelWindow);
        UnregisterClassW(PanelClassName, p.Instance);
        // Stale handles would reach nothing, but null ones say plainly that the panel is gone.
        p.PanelBitmap = nullptr;
        p.MemoryDC = nullptr;
        p.OldBitmap = nullptr;
        p.PanelWindow = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Showing() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Hiding() override { return S_OK; }

    HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* info) override {
        PanelStateRecord& p = PanelState;
        if (!p.WideImages) {
            p.WideImages = ImageList_Create(32, 16, ILC_MASK, 1, 1);
            p.NarrowImages = ImageList_Create(16, 16, ILC_MASK, 1, 1);
            AddImage(p.WideImages, bitmap_ids::WideImages);
            AddImage(p.NarrowImages, bitmap_ids::NarrowImages);
        }
        if (!info) return E_POINTER;
        info->fdwFlags = SIPF_DOCKED;
        info->hImageNarrow = p.NarrowImages;
        info->hImageWide = p.WideImages;
        info->iNarrow = 0;
        info->iWide = 0;
        info->rcSipRect = {0, 0, PanelWidth, PanelHeight};
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* info) override {
        if (!info) return E_POINTER;
        const RECT& r = info->rcSipRect;
        MoveWindow(PanelState.PanelWindow, 0, 0, r.right - r.left, r.bottom - r.top, FALSE);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* callback) override {
        PanelState.HostCallback = callback;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetImData(DWORD, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetImData(DWORD, void*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND) override {
        // The owner is not used: the dialog has none, whatever window the host gives.
        RunSettingsDialog();
        return S_OK;
    }

  private:
    friend ServerObject;
    // The host's callback is valid only while the host holds this object.
    ~InputMethodObject() { PanelState.HostCallback = nullptr; }
};

}  // namespace

IInputMethod* NewInputMethodObject() {
    return new (std::nothrow) InputMethodObject();
}
