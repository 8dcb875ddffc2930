// The COM server as the host meets it: the library loaded by the layer's loader from an installed
// device, its factory and object reached only through the exports.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/control/device.h>
#include <platform/control/leaks.h>
#include <platform/control/pump.h>
#include <platform/windows.h>

#include "leak_check.h"
#include "panel_harness.h"

using namespace platform::control;

namespace {

constexpr CLSID OtherClassId = {
    0x12345678, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

class ComServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            FreshInstalledDevice(std::string("ComServerTest.") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        module_ = LoadLibraryW(u"\\Program Files\\Velopis\\Velopis.dll");
        ASSERT_NE(module_, nullptr);
        getClassObject_ =
            reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module_, "DllGetClassObject"));
        canUnloadNow_ =
            reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module_, "DllCanUnloadNow"));
        ASSERT_NE(getClassObject_, nullptr);
        ASSERT_NE(canUnloadNow_, nullptr);
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
        // The tests end with their host windows alive.
        velopis_test::ExpectNothingLeftOpen(velopis_test::Windows::LeftToReset);
        ResetDevice(root_);
        std::filesystem::remove_all(root_);
    }

    IClassFactory* Factory(REFCLSID clsid = CLSID_VelopisInputMethod) {
        void* out = nullptr;
        EXPECT_EQ(getClassObject_(clsid, IID_IClassFactory, &out), S_OK);
        return static_cast<IClassFactory*>(out);
    }
    IInputMethod* NewInputMethod() {
        IClassFactory* factory = Factory();
        void* out = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IInputMethod, &out), S_OK);
        factory->Release();
        return static_cast<IInputMethod*>(out);
    }
    HWND HostWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ComTestHost";
        RegisterClassW(&wc);
        return CreateWindowExW(0, u"ComTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 240, 240, 80,
                               nullptr, nullptr, nullptr, nullptr);
    }

    std::filesystem::path root_;
    HMODULE module_ = nullptr;
    LPFNGETCLASSOBJECT getClassObject_ = nullptr;
    LPFNCANUNLOADNOW canUnloadNow_ = nullptr;
};

TEST_F(ComServerTest, ExportsTheEntryPointAndBothServerCalls) {
    EXPECT_NE(GetProcAddress(module_, "DllMain"), nullptr);
    // The panel's own functions stay inside the library.
    for (const char* hidden : {"ObjectCount", "PanelState", "KeyTable", "RowBounds"}) {
        SCOPED_TRACE(hidden);
        EXPECT_EQ(GetProcAddress(module_, hidden), nullptr);
    }
}

TEST_F(ComServerTest, DllGetClassObjectHandsOutTheFactoryInterfacesOnly) {
    struct Case {
        const char* name;
        const IID* iid;
        HRESULT result;
    } cases[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"IClassFactory", &IID_IClassFactory, S_OK},
        {"IInputMethod", &IID_IInputMethod, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(getClassObject_(CLSID_VelopisInputMethod, *c.iid, &out), c.result);
        if (c.result == S_OK) {
            ASSERT_NE(out, nullptr);
            // The one reference handed out is the only one: releasing it destroys the factory.
            EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 0u);
        } else {
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(canUnloadNow_(), S_OK);
    }
}

TEST_F(ComServerTest, AFactoryForAnotherClassFailsToCreate) {
    IClassFactory* factory = Factory(OtherClassId);
    ASSERT_NE(factory, nullptr);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IInputMethod, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    factory->Release();
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ComServerTest, CreateInstanceRefusesAggregationAndUnknownInterfaces) {
    IClassFactory* factory = Factory();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IInputMethod, &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    factory->Release();
    // The object made for the refused interface did not stay behind.
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ComServerTest, CanUnloadOnlyWhenNoFactoryObjectOrLockIsLeft) {
    IClassFactory* factory = Factory();
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    void* out = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &out), S_OK);
    auto* object = static_cast<IUnknown*>(out);
    factory->Release();
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // object and lock
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the lock
    IClassFactory* again = Factory();
    EXPECT_EQ(again->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the second factory
    EXPECT_EQ(again->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ComServerTest, InputMethodInterfacesAndReferenceCounts) {
    IInputMethod* im = NewInputMethod();
    ASSERT_NE(im, nullptr);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(im->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(im->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(im));
    EXPECT_EQ(im->AddRef(), 3u);
    EXPECT_EQ(im->Release(), 2u);
    EXPECT_EQ(im->Release(), 1u);
    EXPECT_EQ(im->GetImData(4, &out), E_NOTIMPL);
    EXPECT_EQ(im->SetImData(4, &out), E_NOTIMPL);
    EXPECT_EQ(im->Showing(), S_OK);
    EXPECT_EQ(im->Hiding(), S_OK);
    EXPECT_EQ(im->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ComServerTest, SelectTwiceFailsUntilDeselect) {
    IInputMethod* im = NewInputMethod();
    HWND host = HostWindow();
    const int windowsBefore = LiveWindows();
    EXPECT_EQ(im->Select(host), S_OK);
    EXPECT_EQ(LiveWindows(), windowsBefore + 1);
    EXPECT_EQ(im->Select(host), E_FAIL);  // the class is still registered
    EXPECT_EQ(LiveWindows(), windowsBefore + 1);
    EXPECT_EQ(im->Deselect(), S_OK);
    EXPECT_EQ(im->Select(host), S_OK);
    EXPECT_EQ(im->Deselect(), S_OK);
    im->Release();
}

TEST_F(ComServerTest, GetInfoAsksForADockedPanelWithTheSameImageListsUntilDeselect) {
    IInputMethod* im = NewInputMethod();
    ASSERT_EQ(im->Select(HostWindow()), S_OK);
    IMINFO first = {};
    first.cbSize = 12345;
    ASSERT_EQ(im->GetInfo(&first), S_OK);
    EXPECT_EQ(first.cbSize, 12345u);
    EXPECT_EQ(first.fdwFlags, SIPF_DOCKED);
    EXPECT_EQ(first.iNarrow, 0);
    EXPECT_EQ(first.iWide, 0);
    EXPECT_EQ(first.rcSipRect.left, 0);
    EXPECT_EQ(first.rcSipRect.top, 0);
    EXPECT_EQ(first.rcSipRect.right, 240);
    EXPECT_EQ(first.rcSipRect.bottom, 80);
    int w = 0, h = 0;
    ASSERT_TRUE(ImageList_GetIconSize(first.hImageWide, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    ASSERT_TRUE(ImageList_GetIconSize(first.hImageNarrow, &w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(ImageList_GetImageCount(first.hImageWide), 1);
    EXPECT_EQ(ImageList_GetImageCount(first.hImageNarrow), 1);

    IMINFO second = {};
    ASSERT_EQ(im->GetInfo(&second), S_OK);
    EXPECT_EQ(second.hImageWide, first.hImageWide);
    EXPECT_EQ(second.hImageNarrow, first.hImageNarrow);
    EXPECT_EQ(LiveImageLists(), 2);

    EXPECT_EQ(im->Deselect(), S_OK);
    EXPECT_EQ(LiveImageLists(), 0);
    ASSERT_EQ(im->Select(HostWindow()), S_OK);
    IMINFO third = {};
    ASSERT_EQ(im->GetInfo(&third), S_OK);
    EXPECT_NE(third.hImageWide, first.hImageWide);  // made afresh after Deselect
    EXPECT_EQ(im->Deselect(), S_OK);
    im->Release();
}

TEST_F(ComServerTest, ReceiveSipInfoSizesThePanelAtTheOriginOfItsParent) {
    IInputMethod* im = NewInputMethod();
    HWND host = HostWindow();
    ASSERT_EQ(im->Select(host), S_OK);
    HWND panel = GetWindow(host, GW_CHILD);
    ASSERT_NE(panel, nullptr);
    SIPINFO sip = {};
    sip.rcSipRect = {0, 240, 240, 320};
    EXPECT_EQ(im->ReceiveSipInfo(&sip), S_OK);
    RECT client, window, parent;
    GetClientRect(panel, &client);
    GetWindowRect(panel, &window);
    GetWindowRect(host, &parent);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 80);
    EXPECT_EQ(window.left, parent.left);
    EXPECT_EQ(window.top, parent.top);
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(im->Deselect(), S_OK);
    im->Release();
}

TEST_F(ComServerTest, DeselectReleasesEveryDrawingResource) {
    IInputMethod* im = NewInputMethod();
    HWND host = HostWindow();
    const int windows = LiveWindows(), objects = LiveGdiObjects(), dcs = OpenDeviceContexts();
    ASSERT_EQ(im->Select(host), S_OK);
    IMINFO info = {};
    im->GetInfo(&info);
    SIPINFO sip = {};
    sip.rcSipRect = {0, 240, 240, 320};
    im->ReceiveSipInfo(&sip);
    PumpUntilIdle();                       // the panel paints itself
    EXPECT_GT(LiveGdiObjects(), objects);  // the panel bitmap while selected
    EXPECT_EQ(im->Deselect(), S_OK);
    EXPECT_EQ(LiveWindows(), windows);
    EXPECT_EQ(LiveGdiObjects(), objects);
    EXPECT_EQ(OpenDeviceContexts(), dcs);
    EXPECT_EQ(SelectionsLeftAtDelete(), 0);
    EXPECT_EQ(LiveImageLists(), 0);
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
    im->Release();
}

TEST_F(ComServerTest, UserOptionsDlgShowsTheSettingsDialogWithoutOwner) {
    IInputMethod* im = NewInputMethod();
    HWND host = HostWindow();
    ASSERT_EQ(im->Select(host), S_OK);
    PumpUntilIdle();
    const int windows = LiveWindows();
    HWND dialog = nullptr, owner = host;
    WCHAR caption[64] = {};
    int waits = 0;
    // The dialog runs its own loop; when it waits, look at it and close it as its OK would.
    SetIdleHandler([&] {
        if (++waits > 1) return false;
        dialog = GetForegroundWindow();
        owner = GetWindow(dialog, GW_OWNER);
        GetWindowTextW(dialog, caption, 64);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ(im->UserOptionsDlg(host), S_OK);
    SetIdleHandler({});
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog, host);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(std::u16string(caption), u"Главное окно настроек");  // dialog 103
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(LiveWindows(), windows);
    EXPECT_EQ(im->Deselect(), S_OK);
    im->Release();
}

}  // namespace
