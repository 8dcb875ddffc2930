// Inside the layer: replacing a file as a whole, inside a root folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target, flushes it to the disk and renames it over
// the target, so that the target holds either its old content or the new one, never a part.
//
// Nothing lands outside root, whatever links lie on the way: the folder is opened first and
// refused (EACCES) unless it really lies under root; the temporary file is created exclusively
// and never through a link; the rename replaces a link at the target's place instead of writing
// where it points. An existing target keeps its permissions. Leftover temporary files of writers
// that died in the same folder are removed. On failure the temporary file is removed, the target
// is unchanged, errno tells why, and the result is false.
bool ReplaceFileContent(const std::filesystem::path& root, const std::filesystem::path& target,
                        std::string_view bytes);

// ReplaceFileContent whose new file is locked (flock, exclusive) before it takes the target's
// place and stays open and locked: the descriptor is the result, or -1 on failure. Closing it
// (or the process ending in any way) drops the lock.
int ReplaceFileContentLocked(const std::filesystem::path& root,
                             const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files that writers of this layer left behind when they died, in folder
// and every folder below it (links are not followed).
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace platform
