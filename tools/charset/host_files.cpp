#include "charset/host_files.h"

#include <platform/control/device.h>
#include <platform/file.h>
#include <platform/text.h>

#include <filesystem>

#include "charset/command.h"

namespace charset_tool {

void UseHostFiles() {
    platform::control::ResetDevice("/");
}

std::u16string LayerPath(const std::string& hostPath) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(hostPath, error);
    if (error) throw FileError("cannot use the path " + hostPath);
    const auto path = platform::control::HandheldPath(absolute.lexically_normal());
    if (!path) throw FileError("cannot use the path " + hostPath);
    return *path;
}

void RequireReadable(const std::string& hostPath) {
    std::error_code error;
    const auto status = std::filesystem::status(hostPath, error);
    if (std::filesystem::is_directory(status)) throw FileError(hostPath + " is a folder");
    // A device or a FIFO would be read forever, or wait for a writer that never comes.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileError(hostPath + " is not a regular file");
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"r");
    if (!file) throw FileError("cannot read " + hostPath);
    fclose(file);
}

std::string ReadHostFile(const std::string& hostPath) {
    RequireReadable(hostPath);
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"rb");
    if (!file) throw FileError("cannot read " + hostPath);
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    fclose(file);
    return bytes;
}

void WriteHostFile(const std::string& hostPath, std::string_view bytes) {
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"wb");
    if (!file) throw WriteError("cannot write " + hostPath);
    const size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    if (fclose(file) != 0 || written != bytes.size()) throw WriteError("cannot write " + hostPath);
}

std::string Utf8(WCHAR c) {
    return Utf8(std::u16string(1, c));
}

std::string Utf8(const std::u16string& text) {
    return platform::Utf8FromWide(text);
}

std::u16string Utf16(const std::string& text) {
    return platform::WideFromUtf8(text);
}

}  // namespace charset_tool
