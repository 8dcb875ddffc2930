// Any setup.ini text: read without fault, and whatever is accepted stays inside its package
// and names handheld paths only.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "setup_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velopis-setup-ini-fuzz-" + std::to_string(::getpid()) + ".ini");
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code error;
                                           std::filesystem::remove(file, error);
                                       }),
                                       true);
    (void)removedAtExit;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto setup = ReadSetupIni(file, &error);
    if (setup) {
        for (const SetupFile& f : setup->files) {
            if (f.packageName.find_first_of("/\\") != std::string::npos) std::abort();
            if (f.handheldPath.empty() || f.handheldPath[0] != u'\\') std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
