// Any registry file loads without harm, and what it loads writes back to a file that loads whole
// and writes the same text again.
#include <platform/control/device.h>
#include <platform/control/registry.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        char pattern[] = "/tmp/velopis-registry-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        platform::control::ResetDevice(made);
        return std::filesystem::path(made);
    }();
    const std::filesystem::path file = platform::control::RegistryFilePath();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::control::ReloadRegistry();
    platform::control::SaveRegistry();
    const std::string first = ReadFile(file);
    if (!platform::control::ReloadRegistry()) std::abort();  // our own file must load whole
    platform::control::SaveRegistry();
    if (ReadFile(file) != first) std::abort();
    return 0;
}
