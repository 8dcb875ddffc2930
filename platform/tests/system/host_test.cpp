#include <platform/control/inspection.h>
#include <platform/com.h>
#include <platform/control/debug_output.h>
#include <platform/control/pump.h>
#include <platform/control/registry.h>
#include <platform/host.h>
#include <platform/module.h>
#include <platform/registry.h>
#include <platform/window.h>

#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

using platform::control::DebugOutput;

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

std::vector<Message> received;
std::u16string typed;

// A small text field: it records its key messages and keeps the text that WM_CHAR types.
LRESULT CALLBACK TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        received.push_back({message, wParam, lParam});
        if (message == WM_CHAR) {
            if (wParam == 8) {
                if (!typed.empty()) typed.pop_back();
            } else {
                typed += static_cast<char16_t>(wParam);
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

const CLSID kPanel = {0x4DFF1B75, 0xD7BF, 0x4E00, {0x8D, 0x94, 0x86, 0x01, 0x8D, 0xC5, 0xD8, 0xD4}};
const LPARAM kUp = static_cast<LPARAM>(0xC0000001u);

class HostTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        received.clear();
        typed.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = TextProc;
        wc.lpszClassName = u"HostTestText";
        RegisterClassW(&wc);
        text_ = CreateWindowExW(0, u"HostTestText", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 240,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(text_, nullptr);
        SetFocus(text_);
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
        std::filesystem::copy_file(TEST_PANEL_FILE, root_ / "Program Files/Velopis/Velopis.dll");
    }
    std::vector<Message> Delivered() {
        platform::control::PumpUntilIdle();
        return received;
    }
    HWND text_ = nullptr;
};

TEST_F(HostTest, CallbackOperationsBecomeKeyAndCharacterMessagesForTheFocus) {
    platform::InputPanelHost host;
    IIMCallback* cb = host.Callback();
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<Message> expected;
    };
    const KEY_STATE_FLAGS down = KeyStateDownFlag, none = 0;
    const KEY_STATE_FLAGS release = KeyShiftNoCharacterFlag | KeyStatePrevDownFlag;
    const KEY_STATE_FLAGS shifted = KeyShiftAnyShiftFlag | KeyStateDownFlag;
    const UINT a = u'a', capitalA = u'A', backspace = 8, enter = 13;
    const Case cases[] = {
        {"backspace key down",
         [&] { cb->SendVirtualKey(VK_BACK, KEYEVENTF_SILENT); },
         {{WM_KEYDOWN, VK_BACK, 1}, {WM_CHAR, 8, 1}}},
        {"backspace key up",
         [&] { cb->SendVirtualKey(VK_BACK, KEYEVENTF_KEYUP | KEYEVENTF_SILENT); },
         {{WM_KEYUP, VK_BACK, kUp}}},
        {"arrow key down types nothing",
         [&] { cb->SendVirtualKey(0x25, KEYEVENTF_SILENT); },
         {{WM_KEYDOWN, 0x25, 1}}},
        {"character with key down",
         [&] { cb->SendCharEvents(0x41, down, 1, &down, &a); },
         {{WM_CHAR, u'a', 1}}},
        {"plain character",
         [&] { cb->SendCharEvents(0x41, none, 1, &none, &a); },
         {{WM_CHAR, u'a', 1}}},
        {"shifted character",
         [&] { cb->SendCharEvents(0x41, shifted, 1, &shifted, &capitalA); },
         {{WM_CHAR, u'A', 1}}},
        {"release without character",
         [&] { cb->SendCharEvents(0x0D, release, 1, &release, &enter); },
         {{WM_KEYUP, 0x0D, kUp}}},
        {"backspace as a character",
         [&] { cb->SendCharEvents(8, none, 1, &none, &backspace); },
         {{WM_CHAR, 8, 1}}},
        {"string", [&] { cb->SendString(u"ok", 2); }, {{WM_CHAR, u'o', 1}, {WM_CHAR, u'k', 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        c.send();
        EXPECT_EQ(Delivered(), c.expected);
    }
    // Without a focus window nothing is sent anywhere.
    SetFocus(nullptr);
    received.clear();
    EXPECT_EQ(cb->SendCharEvents(0x41, none, 1, &none, &a), S_FALSE);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(HostTest, OpensARegisteredPanelInTheContractsOrderAndTypesThroughIt) {
    platform::control::WriteRegistryString(
        HKEY_CLASSES_ROOT, u"CLSID\\{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}\\InProcServer32", u"",
        u"\\Program Files\\Velopis\\Velopis.dll");
    HWND sip = CreateWindowExW(0, u"HostTestText", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
    platform::InputPanelHost host;
    ASSERT_EQ(host.OpenRegistered(kPanel, sip), S_OK);
    EXPECT_EQ(DebugOutput(), (std::vector<std::u16string>{
                                 u"DllGetClassObject", u"CreateInstance", u"Select", u"GetInfo",
                                 u"ReceiveSipInfo 0,240,240,320", u"RegisterCallback"}));
    RECT placed{};
    GetWindowRect(sip, &placed);
    EXPECT_EQ(placed.top, 240);
    EXPECT_EQ(placed.bottom - placed.top, 80);
    EXPECT_EQ(placed.right - placed.left, 240);

    // A first stroke typed "o", the second replaced it by "a": the text shows only "a".
    typed.assign(1, u'N');
    auto type =
        reinterpret_cast<void (*)(UINT, UINT)>(GetProcAddress(host.Module(), "TestPanelType"));
    ASSERT_NE(type, nullptr);
    type(u'o', u'a');
    EXPECT_EQ(Delivered(),
              (std::vector<Message>{{WM_CHAR, u'o', 1}, {WM_CHAR, 8, 1}, {WM_CHAR, u'a', 1}}));
    EXPECT_EQ(typed, u"Na");

    platform::control::ClearDebugOutput();
    host.Close();
    EXPECT_EQ(DebugOutput(), (std::vector<std::u16string>{u"Deselect", u"Release",
                                                          u"DllCanUnloadNow", u"detach"}));
    EXPECT_EQ(host.InputMethod(), nullptr);
}

TEST_F(HostTest, PanelsThatCannotBeFoundAreReported) {
    platform::InputPanelHost host;
    EXPECT_EQ(host.OpenRegistered(kPanel, text_), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(host.Open(u"\\Program Files\\Velopis\\Missing.dll", kPanel, text_), E_FAIL);
    EXPECT_EQ(host.InputMethod(), nullptr);
    EXPECT_TRUE(DebugOutput().empty());
}

}  // namespace
