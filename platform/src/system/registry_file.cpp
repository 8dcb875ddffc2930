// The registry's text file: written whole after every change, read at a reset, and read with
// care, since a person may edit it or a disk may spoil it: what cannot be understood is skipped
// and reported, never trusted.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "atomic_file.h"
#include "platform/control/device.h"
#include "platform/control/registry.h"
#include "platform/registry.h"
#include "registry_tree.h"
#include "utf.h"

namespace fs = std::filesystem;

namespace platform::registry {
namespace {

// A value of this many bytes or more in the file is taken as damage rather than allocated.
constexpr size_t kLargestValue = 64u << 20;

void AppendHexUnit(std::string& out, unsigned unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unit);
    out += buffer;
}

std::string Quote(std::u16string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'"':
                out += "\\\"";
                continue;
            case 0:
                out += "\\0";
                continue;
            case u'\n':
                out += "\\n";
                continue;
            case u'\r':
                out += "\\r";
                continue;
            case u'\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendHexUnit(out, c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            out += ToUtf8(text.substr(i, 2));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendHexUnit(out, c);
        } else {
            out += ToUtf8(text.substr(i, 1));
        }
    }
    return out + "\"";
}

// Reads a quoted string at text[pos]; pos ends after the closing quote.
// Exactly `count` hex digits at text[pos] (pos is not moved); false when they are not there.
bool ParseHexDigits(std::string_view text, size_t pos, size_t count, unsigned& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char h = text[pos + i];
        const int d = h >= '0' && h <= '9'   ? h - '0'
                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                      : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                             : -1;
        if (d < 0) return false;
        out = out * 16 + static_cast<unsigned>(d);
    }
    return true;
}

bool Unquote(std::string_view text, size_t& pos, std::u16string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    out.clear();
    size_t run = pos;  // start of plain text not yet converted
    const auto flush = [&](size_t end) { out += FromUtf8(text.substr(run, end - run)); };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            flush(pos);
            ++pos;
            return true;
        }
        if (c != '\\') {
            ++pos;
            continue;
        }
        flush(pos);
        if (pos + 1 >= text.size()) return false;
        const char e = text[pos + 1];
        pos += 2;
        switch (e) {
            case '\\':
                out += u'\\';
                break;
            case '"':
                out += u'"';
                break;
            case '0':
                out += u'\0';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                unsigned unit = 0;
                if (!ParseHexDigits(text, pos, 4, unit)) return false;
                out += static_cast<char16_t>(unit);
                pos += 4;
                break;
            }
            default:
                return false;
        }
        run = pos;
    }
    return false;
}

std::string HexBytes(const std::vector<BYTE>& data) {
    std::string out;
    char buffer[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", data[i]);
        out += buffer;
    }
    return out;
}

std::string ValueData(const Value& v) {
    char buffer[32];
    if (v.type == REG_DWORD && v.data.size() == 4) {
        const DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                        (static_cast<DWORD>(v.data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", d);
        return buffer;
    }
    if (v.type == REG_SZ && v.data.size() % 2 == 0) {
        std::u16string units(v.data.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i) {
            units[i] = static_cast<char16_t>(v.data[2 * i] | (v.data[2 * i + 1] << 8));
        }
        size_t text = units.size();
        while (text > 0 && units[text - 1] == 0) --text;
        if (units.size() == text + 1)
            return "sz:" + Quote(std::u16string_view(units).substr(0, text));
        std::snprintf(buffer, sizeof buffer, "sz(%zu):", v.data.size());
        return buffer + Quote(std::u16string_view(units).substr(0, text));
    }
    if (v.type == REG_BINARY) return "hex:" + HexBytes(v.data);
    std::snprintf(buffer, sizeof buffer, "hex(%u):", v.type);
    return buffer + HexBytes(v.data);
}

void SerializeKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
    if (!isRoot || !key.values.empty()) {
        out += "[" + path + "]\n";
        for (const Value& v : key.values) {
            out += (v.name.empty() ? std::string("@") : Quote(v.name)) + "=" + ValueData(v) + "\n";
        }
    }
    for (const auto& child : key.keys) {
        SerializeKey(*child, path + "\\" + ToUtf8(child->name), false, out);
    }
}

bool ParseHexList(std::string_view text, std::vector<BYTE>& data) {
    data.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        if (!data.empty()) {
            if (text[pos] != ',') return false;
            ++pos;
        }
        unsigned byte = 0;
        if (!ParseHexDigits(text, pos, 2, byte)) return false;
        data.push_back(static_cast<BYTE>(byte));
        pos += 2;
    }
    return true;
}

bool ParseNumber(std::string_view text, int base, unsigned long long limit,
                 unsigned long long& value) {
    if (text.empty() || text.size() > 20) return false;
    value = 0;
    for (char c : text) {
        const int d = c >= '0' && c <= '9'                 ? c - '0'
                      : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                           : -1;
        if (d < 0) return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > limit) return false;
    }
    return true;
}

std::vector<BYTE> UnitsToBytes(std::u16string_view units) {
    std::vector<BYTE> data;
    data.reserve(units.size() * 2);
    for (char16_t u : units) {
        data.push_back(static_cast<BYTE>(u & 0xFF));
        data.push_back(static_cast<BYTE>(u >> 8));
    }
    return data;
}

bool ParseValueLine(std::string_view line, Value& value) {
    size_t pos = 0;
    if (line[0] == '@') {
        value.name.clear();
        pos = 1;
    } else if (!Unquote(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    std::string_view data = line.substr(pos + 1);
    unsigned long long number = 0;
    if (data.substr(0, 6) == "dword:") {
        if (!ParseNumber(data.substr(6), 16, 0xFFFFFFFFull, number)) return false;
        value.type = REG_DWORD;
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                      static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
        return true;
    }
    if (data.substr(0, 3) == "sz:" || data.substr(0, 3) == "sz(") {
        size_t size = 0;
        bool sized = data[2] == '(';
        size_t at = 3;
        if (sized) {
            const size_t close = data.find("):", 3);
            if (close == std::string_view::npos ||
                !ParseNumber(data.substr(3, close - 3), 10, kLargestValue, number)) {
                return false;
            }
            size = static_cast<size_t>(number);
            at = close + 2;
        }
        std::u16string text;
        if (!Unquote(data, at, text) || at != data.size()) return false;
        value.type = REG_SZ;
        value.data = UnitsToBytes(text);
        if (!sized) {
            value.data.push_back(0);
            value.data.push_back(0);
        } else {
            if (size < value.data.size()) return false;
            value.data.resize(size, 0);
        }
        return true;
    }
    if (data.substr(0, 4) == "hex:") {
        value.type = REG_BINARY;
        return ParseHexList(data.substr(4), value.data);
    }
    if (data.substr(0, 4) == "hex(") {
        const size_t close = data.find("):", 4);
        if (close == std::string_view::npos ||
            !ParseNumber(data.substr(4, close - 4), 10, 0xFFFFFFFFull, number)) {
            return false;
        }
        value.type = static_cast<DWORD>(number);
        return ParseHexList(data.substr(close + 2), value.data);
    }
    return false;
}

fs::path DamagedPath() {
    fs::path p = control::RegistryFilePath();
    p += ".damaged";
    return p;
}

}  // namespace

std::string Serialize(const Tree& tree) {
    std::string out = "; Velopis device registry: each key in brackets, its values below it.\n";
    for (int r = 0; r < kRootCount; ++r) SerializeKey(tree.roots[r], RootName(r), true, out);
    return out;
}

bool Parse(std::string_view text, Tree& tree) {
    bool whole = true;
    Key* current = nullptr;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            current = nullptr;
            if (line.back() != ']') {
                whole = false;
                continue;
            }
            const std::u16string path = FromUtf8(line.substr(1, line.size() - 2));
            const size_t slash = path.find(u'\\');
            const int root = RootIndexByName(ToUtf8(path.substr(0, slash)));
            std::vector<std::u16string> parts;
            if (root < 0 || !SplitKeyPath(slash == std::u16string::npos
                                              ? std::u16string_view()
                                              : std::u16string_view(path).substr(slash + 1),
                                          parts)) {
                whole = false;  // its values are skipped with it
                continue;
            }
            current = &tree.roots[root];
            for (const auto& part : parts) {
                Key* next = current->FindKey(part);
                current = next != nullptr ? next : &current->AddKey(part);
            }
            continue;
        }
        Value value;
        if (current == nullptr || !ParseValueLine(line, value)) {
            whole = false;
            continue;
        }
        if (Value* old = current->FindValue(value.name)) {
            *old = std::move(value);
        } else {
            current->values.push_back(std::move(value));
        }
    }
    return whole;
}

bool LoadFromDevice() {
    Tree& tree = Current();
    tree = Tree{};
    const fs::path file = control::RegistryFilePath();
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // a device without a registry file yet
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (Parse(text, tree)) return true;
    std::error_code ec;
    fs::rename(file, DamagedPath(), ec);
    SaveToDevice();
    return false;
}

bool SaveToDevice() {
    return ReplaceFileContent(control::DeviceRoot(), control::RegistryFilePath(),
                              Serialize(Current()));
}

}  // namespace platform::registry
