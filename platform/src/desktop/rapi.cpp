// The remote-access stand-in. The connection event is not set by a thread of its own: it is a
// waitable whose state is worked out when someone waits on it (the device file, or the test's
// script against the clock), so the stand-in needs no thread and stays exact on the manual clock.
#include <fcntl.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/rapi.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <mutex>

#include "../system/atomic_file.h"
#include "../system/reset_hooks.h"
#include "handles.h"

namespace fs = std::filesystem;

namespace platform::desktop {
namespace {

struct Rapi {
    std::mutex lock;
    std::optional<control::RapiScript> script;
    control::RapiCalls calls;
    HANDLE event = nullptr;
};

Rapi& TheRapi() {
    static Rapi rapi;
    return rapi;
}

std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(hr));
    return text;
}

class ConnectionEvent final : public Waitable {
  public:
    ConnectionEvent(RAPIINIT* record, std::optional<control::RapiScript> script)
        : record_(record), script_(std::move(script)), start_(control::Now()) {}

    bool Signalled() override {
        if (connected_) return true;
        bool now;
        if (script_)
            now = script_->connectAfterMs && control::Now() >= start_ + *script_->connectAfterMs;
        else
            now = control::DeviceIsRunning(control::DeviceRoot());
        if (now) {
            connected_ = true;
            record_->hrRapiInit = script_ ? script_->connectResult : S_OK;
            control::JournalLine("connected", "result=" + Hex(record_->hrRapiInit));
        }
        return connected_;
    }

    std::optional<uint64_t> SignalTime() override {
        if (script_ && script_->connectAfterMs) return start_ + *script_->connectAfterMs;
        return std::nullopt;
    }

  private:
    RAPIINIT* record_;
    std::optional<control::RapiScript> script_;
    uint64_t start_;
    bool connected_ = false;
};

void CloseConnectionLocked(Rapi& r) {
    if (r.event != nullptr) RemoveHandle(r.event);
    r.event = nullptr;
    r.calls.open = false;
}

void ResetRapi() {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    CloseConnectionLocked(r);
    r.script.reset();
    r.calls = {};
}

const bool registered = (platform::RegisterResetHook(&ResetRapi), true);

std::optional<long long> ParseNumber(std::string_view text) {
    int base = 10;
    bool negative = false;
    if (!text.empty() && text[0] == '-') negative = true, text.remove_prefix(1);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, text.remove_prefix(2);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace
}  // namespace platform::desktop

using namespace platform::desktop;

HRESULT CeRapiInitEx(RAPIINIT* init) {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    ++r.calls.initEx;
    HRESULT result = S_OK;
    if (init == nullptr || init->cbSize < 12)
        result = E_INVALIDARG;
    else if (r.calls.open)
        result = CERAPI_E_ALREADYINITIALIZED;
    else if (r.script)
        result = r.script->initResult;
    if (SUCCEEDED(result)) {
        r.event = AddHandle(std::make_shared<ConnectionEvent>(init, r.script));
        init->heRapiInit = r.event;
        r.calls.open = true;
    }
    platform::control::JournalLine("CeRapiInitEx", "result=" + Hex(result));
    return result;
}

HRESULT CeRapiUninit() {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    ++r.calls.uninit;
    const HRESULT result = r.calls.open ? S_OK : E_FAIL;
    CloseConnectionLocked(r);
    platform::control::JournalLine("CeRapiUninit", "result=" + Hex(result));
    return result;
}

namespace platform::control {
namespace {

// The open, locked file of this process's mark, or -1.
int& RunningFileLock() {
    static int fd = -1;
    return fd;
}

}  // namespace

fs::path DeviceRunningFile(const fs::path& deviceRoot) {
    return deviceRoot / ".device-running";
}

bool DeviceIsRunning(const fs::path& deviceRoot) {
    // The device holds its file locked while it runs; a crashed one's lock went with it, even
    // when its process id has since been given to another process.
    const int fd = ::open(DeviceRunningFile(deviceRoot).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (!locked) return false;
    std::ifstream in(DeviceRunningFile(deviceRoot));
    std::string text;
    if (!in || !std::getline(in, text)) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    long long pid = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
        return false;
    // Alive: the signal could be sent, or the process exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool MarkDeviceRunning(const fs::path& deviceRoot) {
    ClearDeviceRunning(deviceRoot);
    RunningFileLock() = platform::ReplaceFileContentLocked(
        deviceRoot, DeviceRunningFile(deviceRoot), std::to_string(::getpid()) + "\n");
    return RunningFileLock() >= 0;
}

void ClearDeviceRunning(const fs::path& deviceRoot) {
    std::ifstream in(DeviceRunningFile(deviceRoot));
    std::string text;
    if (in && std::getline(in, text) && text == std::to_string(::getpid())) {
        in.close();
        std::error_code error;
        fs::remove(DeviceRunningFile(deviceRoot), error);
    }
    if (RunningFileLock() >= 0) ::close(RunningFileLock());
    RunningFileLock() = -1;
}

void SetRapiScript(const RapiScript& script) {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    r.script = script;
}

void ClearRapiScript() {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    r.script.reset();
}

std::optional<RapiScript> ParseRapiScript(const std::string& text) {
    RapiScript script;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view item(text.data() + begin, end - begin);
        begin = end + 1;
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "connect" && value == "never") {
            script.connectAfterMs.reset();
            continue;
        }
        const auto number = ParseNumber(value);
        if (!number) return std::nullopt;
        if (key == "init" || key == "result") {
            if (*number < INT32_MIN || *number > UINT32_MAX) return std::nullopt;
            (key == "init" ? script.initResult : script.connectResult) =
                static_cast<HRESULT>(static_cast<uint32_t>(*number));
        } else if (key == "connect" && *number >= 0) {
            script.connectAfterMs = static_cast<uint64_t>(*number);
        } else {
            return std::nullopt;
        }
    }
    return script;
}

RapiCalls RapiCallCounts() {
    Rapi& r = TheRapi();
    std::lock_guard guard(r.lock);
    return r.calls;
}

}  // namespace platform::control
