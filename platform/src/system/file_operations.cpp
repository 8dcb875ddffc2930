// CopyFileW, CreateDirectoryW and GetFileAttributesW on handheld paths.

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "atomic_file.h"
#include "device_paths.h"
#include "platform/control/device.h"
#include "platform/file.h"
#include "platform/process.h"
#include "system_calls.h"

namespace fs = std::filesystem;
using platform::MapHandheldPath;

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
    const auto from = MapHandheldPath(existing);
    const auto to = MapHandheldPath(target);
    if (!from || !to) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*from, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (fs::is_directory(*to, ec)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (failIfExists && fs::exists(*to, ec)) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    std::ifstream in(*from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!platform::ReplaceFileContent(platform::control::DeviceRoot(), *to, bytes)) {
        SetLastError(errno == ENOENT   ? ERROR_PATH_NOT_FOUND
                     : errno == ENOSPC ? ERROR_DISK_FULL
                                       : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    const auto folder = MapHandheldPath(path);
    if (!folder) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::error_code ec;
    if (fs::exists(*folder, ec)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (!fs::create_directory(*folder, ec)) {
        SetLastError(ec == std::errc::no_such_file_or_directory ? ERROR_PATH_NOT_FOUND
                                                                : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    const auto file = MapHandheldPath(path);
    if (!file) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(*file, ec);
    if (!fs::exists(status)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (fs::is_directory(status)) return FILE_ATTRIBUTE_DIRECTORY;
    return ::access(file->c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}
