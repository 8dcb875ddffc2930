// Inside the layer: replacing a file as a whole.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target, flushes it to the disk and renames it over
// the target, so that the target holds either its old content or the new one, never a part.
// An existing target keeps its permissions. On failure the temporary file is removed, the target
// is unchanged, errno tells why, and the result is false.
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
