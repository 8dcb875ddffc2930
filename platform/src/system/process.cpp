#include "platform/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "modules.h"
#include "platform/control/debug_output.h"
#include "platform/window.h"
#include "system_calls.h"
#include "utf.h"

namespace platform {
namespace {

thread_local DWORD last_error = 0;

struct DebugOutputState {
    std::vector<std::u16string> texts;
    bool to_stderr = [] {
        const char* env = std::getenv("VELOPIS_DEBUG_OUTPUT");
        return env != nullptr && std::strcmp(env, "1") == 0;
    }();
};

DebugOutputState& Debug() {
    static DebugOutputState state;
    return state;
}

}  // namespace

void ExitOutOfMemory() {
    MessageBoxW(nullptr, u"out of memory", nullptr, MB_OK);
    DetachAllModules();
    std::fflush(nullptr);
    ::_exit(1);
}

namespace control {

std::vector<std::u16string> DebugOutput() {
    return Debug().texts;
}
void ClearDebugOutput() {
    Debug().texts.clear();
}
void SetDebugOutputToStderr(bool on) {
    Debug().to_stderr = on;
}

}  // namespace control
}  // namespace platform

DWORD GetLastError() {
    return platform::last_error;
}
void SetLastError(DWORD error) {
    platform::last_error = error;
}

void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr) return;
    std::u16string line(text, platform::WideLength(text));
    if (platform::Debug().to_stderr) {
        std::string out = platform::ToUtf8(line);
        if (out.empty() || out.back() != '\n') out += '\n';
        std::fputs(out.c_str(), stderr);
    }
    platform::Debug().texts.push_back(std::move(line));
}
