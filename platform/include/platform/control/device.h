// Control of the device as a whole, for tests and the device program only (never product code).
//
// The device root is the host folder that plays the handheld's file system. It is the value of
// the environment variable VELOPIS_DEVICE_ROOT when the layer first needs it, or, without it,
// "velopis-device" in the host's temporary folder; ResetDevice sets another.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace platform::control {

// A fresh device on the given root (created when missing): every area resets (windows, timers,
// GDI objects, ...), modules still loaded are unloaded (DLL_PROCESS_DETACH), open registry keys
// and streams are forgotten, the recorded debug output is cleared, and the registry is reloaded
// from the root's file. The files under the root are left as they are.
PLATFORM_API void ResetDevice(const std::filesystem::path& root);
PLATFORM_API std::filesystem::path DeviceRoot();
// Removes, everywhere under the device root, the temporary files that the layer's writers left
// when they were killed before they could rename them over their targets. The device program
// calls it when it starts; every write removes them from its own folder as well.
PLATFORM_API void RemoveLeftoverTemporaries();

// The host file a handheld path names, or nothing when the path is refused (see
// <platform/file.h> for the rules).
PLATFORM_API std::optional<std::filesystem::path> HostPath(std::u16string_view handheldPath);
// The handheld path of a host file under the root, or nothing when it lies outside.
PLATFORM_API std::optional<std::u16string> HandheldPath(const std::filesystem::path& hostPath);

}  // namespace platform::control
