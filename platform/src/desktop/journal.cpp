// The journal of the desktop calls: a test reads what a desktop program did, and when on its
// clock, from outside the process. Each line is appended and flushed at once, so it survives
// however the program ends.
#include <fcntl.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <unistd.h>

#include <mutex>

#include "program_start.h"

namespace platform::control {
namespace {

struct Journal {
    std::mutex lock;
    bool chosen = false;
    std::filesystem::path file;
};

Journal& TheJournal() {
    static Journal journal;
    return journal;
}

}  // namespace

void SetJournalFile(const std::filesystem::path& file) {
    Journal& j = TheJournal();
    std::lock_guard guard(j.lock);
    j.chosen = true;
    j.file = file;
}

void JournalLine(const std::string& call, const std::string& details) {
    Journal& j = TheJournal();
    std::lock_guard guard(j.lock);
    if (!j.chosen) {
        j.chosen = true;
        if (const char* env = std::getenv("VELOPIS_DESKTOP_JOURNAL")) j.file = env;
    }
    if (j.file.empty()) return;
    const uint64_t since = Now() - platform::desktop::ProgramStartTime();
    std::string line = std::to_string(since) + " " + call;
    if (!details.empty()) line += " " + details;
    line += "\n";
    const int fd = ::open(j.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace platform::control
