// fwscanf over any file content, with the glyphs reader's directives and others, stays within
// its buffers and always ends.
#include <platform/control/device.h>
#include <platform/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        char pattern[] = "/tmp/velopis-scan-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        platform::control::ResetDevice(made);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::filesystem::path file = *platform::control::HostPath(u"\\in.txt");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    PFILE* f = _wfopen(u"\\in.txt", (data[0] & 1) != 0 ? u"rb" : u"r");
    if (f == nullptr) std::abort();
    WCHAR tag[20], symbol[4], chars[6];
    int x = 0, y = 0;
    unsigned u = 0;
    long long big = 0;
    for (int round = 0; round < 10000 && !feof(f); ++round) {
        int n = 0;
        switch ((data[0] >> 1) % 5) {
            case 0:
                n = fwscanf(f, u"%19s", tag) + fwscanf(f, u"%3s", symbol);
                while (fwscanf(f, u"%d%c%d%c", &x, &chars[0], &y, &chars[1]) == 4) {
                }
                break;
            case 1:
                n = fwscanf(f, u"%5c%i", chars, &x);
                break;
            case 2:
                n = fwscanf(f, u" #%3s %x,%u;%n", symbol, &u, &u, &x);
                break;
            case 3:
                n = fwscanf(f, u"%lld%*s%19s", &big, tag);
                break;
            default:
                n = fwscanf(f, u"%%%3sa%c", symbol, &chars[0]);
                break;
        }
        if (n <= 0) fgetwc(f);  // a directive that matched nothing must not stall the loop
    }
    fclose(f);
    return 0;
}
