// The library's three exports: its entry point and the two calls of the COM server protocol.
#include "com/server.h"
#include "panel/charset_recognizer.h"
#include "panel/key_maps.h"
#include "panel/panel_state.h"
#include "settings/default_files.h"

MODULE_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    PanelState.Instance = instance;
    EnsureWorkingFiles();
    // The first call creates all five recognizers.
    for (int32_t id = 0; id < CharsetCount; ++id)
        LoadStrokesFile(*GetCharsetRecognizer(id, false), WorkingStrokesFile(id));
    BuildKeyMaps();
    PanelState.InputLanguage = Latin;
    return TRUE;
}

MODULE_EXPORT HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    // The class id is not tested here: a factory for another class fails in CreateInstance.
    IClassFactory* factory = NewInputMethodFactory(clsid);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

MODULE_EXPORT HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return ObjectCount == 0 ? S_OK : S_FALSE;
}
