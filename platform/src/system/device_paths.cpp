#include "device_paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/control/device.h"
#include "utf.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path& RootSetting() {
    static fs::path root;
    return root;
}

bool RefusedCharacter(char16_t c) {
    switch (c) {
        case u'/':
        case u':':
        case u'<':
        case u'>':
        case u'"':
        case u'|':
        case u'?':
        case u'*':
            return true;
        default:
            return c < 0x20;
    }
}

// Is `inner` (made absolute) inside `outer`, after following the links that exist? A link placed
// under the root must not lead the path out of it.
bool StaysInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // the trailing empty element of "dir/"
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// Does every link on the way from root to path lead to something that exists inside root? A
// dangling link is refused as well: what it names could be created later, outside the root,
// by the very write that follows.
bool LinksStayInside(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return false;
    fs::path prefix = root;
    for (const fs::path& part : path.lexically_relative(root)) {
        if (part.empty() || part == ".") continue;
        prefix /= part;
        const fs::file_status status = fs::symlink_status(prefix, ec);
        if (status.type() == fs::file_type::not_found) return true;  // nothing further exists
        if (ec) return false;
        if (!fs::is_symlink(status)) continue;
        const fs::path target = fs::canonical(prefix, ec);
        if (ec || !StaysInside(target, realRoot)) return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> MapHandheldPath(LPCWSTR path) {
    if (path == nullptr) return std::nullopt;
    return control::HostPath(std::u16string_view(path, WideLength(path)));
}

void SetDeviceRoot(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    RootSetting() = fs::absolute(root, ec);
}

namespace control {

fs::path DeviceRoot() {
    fs::path& root = RootSetting();
    if (root.empty()) {
        const char* env = std::getenv("VELOPIS_DEVICE_ROOT");
        root = (env != nullptr && *env != 0) ? fs::path(env)
                                             : fs::temp_directory_path() / "velopis-device";
        std::error_code ec;
        fs::create_directories(root, ec);
        root = fs::absolute(root, ec);
    }
    return root;
}

std::optional<fs::path> HostPath(std::u16string_view handheld) {
    if (handheld.empty()) return std::nullopt;
    // A UNC name ("\\server\share") is a host's network path, not one of the device.
    if (handheld.size() >= 2 && handheld[0] == u'\\' && handheld[1] == u'\\') return std::nullopt;
    const fs::path root = DeviceRoot();
    fs::path result = root;
    size_t begin = 0;
    while (begin <= handheld.size()) {
        size_t end = handheld.find(u'\\', begin);
        if (end == std::u16string_view::npos) end = handheld.size();
        const std::u16string_view part = handheld.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == u".") continue;
        if (part == u"..") return std::nullopt;
        for (char16_t c : part) {
            if (RefusedCharacter(c)) return std::nullopt;
        }
        for (size_t i = 0; i < part.size(); ++i) {
            const char16_t c = part[i];
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            const bool low = c >= 0xDC00 && c <= 0xDFFF;
            if (low ||
                (high && (i + 1 >= part.size() || part[i + 1] < 0xDC00 || part[i + 1] > 0xDFFF))) {
                return std::nullopt;  // not a name the host file system can hold
            }
            if (high) ++i;
        }
        result /= ToUtf8(part);
    }
    if (!StaysInside(result, root) || !LinksStayInside(result, root)) return std::nullopt;
    return result;
}

std::optional<std::u16string> HandheldPath(const fs::path& host) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(host, ec), ec);
    if (ec) return std::nullopt;
    const fs::path b = fs::weakly_canonical(DeviceRoot(), ec);
    if (ec || !StaysInside(a, b)) return std::nullopt;
    const fs::path relative = a.lexically_relative(b);
    std::u16string out;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") continue;
        out += u'\\';
        out += FromUtf8(part.string());
    }
    return out.empty() ? std::u16string(u"\\") : out;
}

}  // namespace control
}  // namespace platform
