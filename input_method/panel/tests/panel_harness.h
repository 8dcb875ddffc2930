// The panel as the tests meet it: a fresh device root with the fixture sets installed by the
// install step, the library loaded by the layer's input-panel host from its registration, the
// host's calls made, and a recording callback in place of the host's (it passes every call on).
// Pen input goes in as the touch screen delivers it, on the manual clock.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/clock.h>
#include <platform/host.h>
#include <platform/windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture_sets.h"
#include "panel/panel_geometry.h"
#include "recording_callback.h"
#include "settings/class_id.h"

inline constexpr LONG DigitsZone = DigitsZoneLeft;  // x of the digits zone's origin

// A fresh device root with the library installed, with the fixture sets or the default files of
// `defaults`; each test gets its own.
std::filesystem::path FreshInstalledDevice(const std::string& name,
                                           const std::filesystem::path& defaults = {});

class PanelTest : public ::testing::Test {
  protected:
    // The default data files to install; empty: the fixture sets.
    virtual std::filesystem::path DefaultsFolder() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    // Opens the panel through the host (done by SetUp; a test may close and reopen).
    void OpenPanel();
    void ClosePanel();

    // Pen input at client points of the panel window; each call runs the message loop.
    void PenDown(POINT p);
    // A move carrying the given samples (client points; sent at four times the resolution).
    void PenMove(const std::vector<POINT>& samples);
    void PenUp(POINT p);
    void Tap(POINT p);
    // Writes a stroke: down at its first point, moves of up to `perMove` samples each, up.
    void Write(const Shape& stroke, LONG zoneOrigin = 0, size_t perMove = 8);
    // Moves the clock on, firing due timers, and runs the message loop.
    void Wait(uint64_t ms);
    void Pump();

    // Saves Delay in the registry, as the settings dialog does; the panel reads it at its next
    // background paint.
    void SaveDelay(DWORD ms);
    // Saves it and repaints the panel, so that the panel takes it at once.
    void SetDelay(DWORD ms);
    void SetNeedUpdate();
    DWORD NeedUpdate();
    // Replaces a working strokes file of the device ("eng", ...) with these prototypes.
    void WriteWorkingStrokes(const std::string& stem, const std::vector<FixturePrototype>& set);

    std::vector<HostEvent> Sent() { return recorder_->Take(); }
    // The panel's pixel at a client point, from the composed screen (0x00RRGGBB).
    uint32_t PanelPixel(int x, int y);
    // Characters the focused text window received (WM_CHAR), in order.
    std::u16string Typed();

    HWND panel_ = nullptr;
    HWND hostWindow_ = nullptr;
    HWND textWindow_ = nullptr;
    std::filesystem::path root_;
    platform::InputPanelHost host_;
    std::unique_ptr<RecordingCallback> recorder_;
};
