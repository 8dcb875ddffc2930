#include "stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "atomic_file.h"
#include "device_paths.h"
#include "platform/control/device.h"
#include "platform/control/leaks.h"
#include "platform/process.h"
#include "system_calls.h"
#include "utf.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::set<PFILE*>& OpenStreams() {
    static std::set<PFILE*> streams;
    return streams;
}

struct Mode {
    bool read = false, write = false, append = false, plus = false, binary = false;
    bool valid = false;
};

Mode ParseMode(LPCWSTR mode) {
    Mode m;
    if (mode == nullptr) return m;
    switch (mode[0]) {
        case u'r':
            m.read = true;
            break;
        case u'w':
            m.write = true;
            break;
        case u'a':
            m.append = true;
            break;
        default:
            return m;
    }
    for (size_t i = 1; mode[i] != 0; ++i) {
        switch (mode[i]) {
            case u'+':
                m.plus = true;
                break;
            case u'b':
                m.binary = true;
                break;
            case u't':
                m.binary = false;
                break;
            default:
                return m;
        }
    }
    m.valid = true;
    return m;
}

bool ReadWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool StreamWrite(PFILE* s, std::string_view bytes) {
    if (!s->writable) return false;
    if (s->append) s->pos = s->bytes.size();
    s->pending_low = 0;
    if (s->pos > s->bytes.size()) s->bytes.resize(s->pos, '\0');
    const size_t overlap = std::min(bytes.size(), s->bytes.size() - s->pos);
    s->bytes.replace(s->pos, overlap, bytes);
    s->pos += bytes.size();
    s->replace = true;
    return true;
}

bool StreamWriteWide(PFILE* s, std::u16string_view text) {
    if (!s->binary) return StreamWrite(s, ToUtf8(text));
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return StreamWrite(s, bytes);
}

wint_t StreamGetWide(PFILE* s) {
    if (!s->readable) return WEOF;
    s->last_pos = s->pos;
    s->last_pending = s->pending_low;
    if (s->pending_low != 0) {
        const char16_t low = s->pending_low;
        s->pending_low = 0;
        return low;
    }
    if (s->pos >= s->bytes.size()) {
        s->at_end = true;
        return WEOF;
    }
    if (s->binary) {
        if (s->pos + 1 >= s->bytes.size()) {  // half a unit at the end
            s->pos = s->bytes.size();
            s->at_end = true;
            return WEOF;
        }
        const auto lo = static_cast<unsigned char>(s->bytes[s->pos]);
        const auto hi = static_cast<unsigned char>(s->bytes[s->pos + 1]);
        s->pos += 2;
        return static_cast<wint_t>(lo | (hi << 8));
    }
    const char32_t c = DecodeUtf8(s->bytes, s->pos);
    if (c < 0x10000) return static_cast<wint_t>(c);
    s->pending_low = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return static_cast<wint_t>(0xD800 + ((c - 0x10000) >> 10));
}

void StreamUngetWide(PFILE* s, wint_t unit) {
    if (unit == WEOF) return;
    s->pos = s->last_pos;
    s->pending_low = s->last_pending;
    s->at_end = false;
}

void ForgetOpenStreams() {
    OpenStreams().clear();
}

namespace control {

int OpenFileCount() {
    return static_cast<int>(OpenStreams().size());
}

}  // namespace control
}  // namespace platform

using namespace platform;

PFILE* _wfopen(LPCWSTR path, LPCWSTR mode) {
    const Mode m = ParseMode(mode);
    if (!m.valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<fs::path> file = MapHandheldPath(path);
    if (!file) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(*file, ec);
    // A folder, a device or a FIFO is not a file: reading one could wait or run forever.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto stream = std::make_unique<PFILE>();
    stream->target = *file;
    stream->binary = m.binary;
    stream->readable = m.read || m.plus;
    stream->writable = m.write || m.append || m.plus;
    stream->append = m.append;
    const bool exists = fs::exists(status);
    if (m.read && !exists) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!m.write && exists && !ReadWhole(*file, stream->bytes)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (stream->writable) {
        // Refuse now what fclose could not do: a missing folder or one (or a file) not writable.
        const fs::path folder = file->parent_path();
        if (!fs::is_directory(folder, ec)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        if (::access(folder.c_str(), W_OK) != 0 || (exists && ::access(file->c_str(), W_OK) != 0)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    stream->replace = m.write;
    OpenStreams().insert(stream.get());
    return stream.release();
}

int fclose(PFILE* stream) {
    if (stream == nullptr) return EOF;
    OpenStreams().erase(stream);
    int result = 0;
    if (stream->replace &&
        !ReplaceFileContent(control::DeviceRoot(), stream->target, stream->bytes)) {
        SetLastError(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
        result = EOF;
    }
    delete stream;
    return result;
}

size_t fread(void* buffer, size_t size, size_t count, PFILE* s) {
    if (s == nullptr || !s->readable || size == 0 || count == 0) return 0;
    s->pending_low = 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    const size_t available = s->pos < s->bytes.size() ? s->bytes.size() - s->pos : 0;
    const size_t wanted = size * count;
    const size_t taken = std::min(wanted, available);
    std::memcpy(buffer, s->bytes.data() + s->pos, taken);
    s->pos += taken;
    if (taken < wanted) s->at_end = true;
    return taken / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, PFILE* s) {
    if (s == nullptr || size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    if (!StreamWrite(s, std::string_view(static_cast<const char*>(buffer), size * count))) return 0;
    return count;
}

int fseek(PFILE* s, long offset, int origin) {
    if (s == nullptr) return -1;
    long base;
    switch (origin) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<long>(s->pos);
            break;
        case SEEK_END:
            base = static_cast<long>(s->bytes.size());
            break;
        default:
            return -1;
    }
    if (offset < 0 && base + offset < 0) return -1;
    s->pos = static_cast<size_t>(base + offset);
    s->at_end = false;
    s->pending_low = 0;
    return 0;
}

long ftell(PFILE* s) {
    return s == nullptr ? -1L : static_cast<long>(s->pos);
}

int feof(PFILE* s) {
    return s != nullptr && s->at_end ? 1 : 0;
}

wint_t fgetwc(PFILE* s) {
    return s == nullptr ? WEOF : StreamGetWide(s);
}
