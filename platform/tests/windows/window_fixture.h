// A fresh device for each test, and a window class whose windows record every message they get
// and let a test handle chosen messages itself.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/control/pump.h>
#include <platform/window.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "leak_check.h"

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

// A handler returns a result to stop the message there, or nothing to pass it to
// DefWindowProcW.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class WindowTest : public ::testing::Test {
  protected:
    static inline std::vector<LoggedMessage> log;
    static inline std::map<HWND, Handler> handlers;
    static inline const char16_t* class_name = u"RecordingWindow";

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
        log.push_back({hwnd, msg, wparam, lparam});
        if (auto it = handlers.find(hwnd); it != handlers.end()) {
            if (auto result = it->second(hwnd, msg, wparam, lparam)) return *result;
        }
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("velopis-windows-test-" + std::to_string(getpid()));
        platform::control::ResetDevice(root);
        log.clear();
        handlers.clear();
        RegisterRecordingClass(nullptr);
    }

    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen(velopis_test::Windows::LeftToReset);
        platform::control::ResetDevice(root);
        handlers.clear();
        std::filesystem::remove_all(root);
    }

    static ATOM RegisterRecordingClass(HBRUSH background, const char16_t* name = class_name,
                                       int extra = 0) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = name;
        wc.hbrBackground = background;
        wc.cbWndExtra = extra;
        return RegisterClassW(&wc);
    }

    static HWND TopLevel(RECT r, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex_style = 0,
                         const char16_t* name = class_name) {
        return CreateWindowExW(ex_style, name, u"top", style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }

    static HWND Child(HWND parent, RECT r, int id = 0, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char16_t* name = class_name) {
        return CreateWindowExW(0, name, u"child", style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                               nullptr, nullptr);
    }

    // The messages of the log, in order, that are among `wanted` (all when empty).
    static std::vector<UINT> Messages(HWND hwnd, std::vector<UINT> wanted = {}) {
        std::vector<UINT> out;
        for (const LoggedMessage& m : log) {
            if (hwnd && m.hwnd != hwnd) continue;
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), m.msg) == wanted.end())
                continue;
            out.push_back(m.msg);
        }
        return out;
    }

    static std::vector<LoggedMessage> Logged(UINT msg) {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : log) {
            if (m.msg == msg) out.push_back(m);
        }
        return out;
    }

    std::filesystem::path root;
};
