// Inside the layer: the device root and the mapping of handheld paths onto it.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/wintypes.h"

namespace platform {

// The host file for a handheld path, or nothing when the path is null or refused; failing calls
// then report ERROR_PATH_NOT_FOUND as for a missing file.
std::optional<std::filesystem::path> MapHandheldPath(LPCWSTR path);

// Makes root (created when missing) the device root; ResetDevice's first step.
void SetDeviceRoot(const std::filesystem::path& root);

}  // namespace platform
