#include "setup_ini.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

// A name of the package itself, so that no entry reaches outside its folder.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

std::u16string Widen(const std::string& text) {
    // The handheld paths of our packages are ASCII; anything else is refused by the reader.
    return std::u16string(text.begin(), text.end());
}

// The package folder named by Package=, or nothing when it is not setup.ini's folder or below
// it: an absolute path, a ".." or a link that leads elsewhere is refused.
std::optional<fs::path> PackageFolder(const fs::path& setupFolder, const std::string& value) {
    const fs::path named(value);
    if (named.is_absolute() || named.has_root_name()) return std::nullopt;
    for (const fs::path& part : named)
        if (part == "..") return std::nullopt;
    std::error_code error;
    const fs::path base = fs::weakly_canonical(setupFolder, error);
    if (error) return std::nullopt;
    const fs::path real = fs::weakly_canonical(setupFolder / named, error);
    if (error) return std::nullopt;
    auto r = real.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++r) {
        if (b->empty()) continue;
        if (r == real.end() || *r != *b) return std::nullopt;
    }
    return setupFolder / named;
}

bool Ascii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80 || c < 0x20) return false;
    return true;
}

}  // namespace

std::optional<SetupDescription> ReadSetupIni(const fs::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SetupDescription> {
        if (error != nullptr) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    SetupDescription setup;
    setup.packageFolder = fs::absolute(file).parent_path();
    std::string section, line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return fail(where + "unclosed section name");
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail(where + "not a name=value line");
        const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (section == "velopis" && Lower(key) == "package") {
            const auto folder = PackageFolder(fs::absolute(file).parent_path(), value);
            if (!folder) return fail(where + "the package lies outside setup.ini's folder");
            setup.packageFolder = *folder;
        } else if (section == "velopis" && Lower(key) == "register") {
            if (value != "0" && value != "1") return fail(where + "Register is 0 or 1");
            setup.registerPanel = value == "1";
        } else if (section == "files") {
            if (!PlainFileName(key)) return fail(where + "not a file of the package: " + key);
            if (value.empty() || value[0] != '\\' || !Ascii(value))
                return fail(where + "not a handheld path: " + value);
            setup.files.push_back({key, Widen(value)});
        } else {
            return fail(where + "unknown entry " + key + " in [" + section + "]");
        }
    }
    if (setup.files.empty()) return fail("lists no files");
    return setup;
}
