// Handles and waiting. Handles are numbered from a counter and never reused, so a closed handle
// stays invalid for good.
#include "handles.h"

#include <platform/clock.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/desktop.h>
#include <platform/process.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "../system/system_calls.h"

namespace platform::desktop {
namespace {

struct Table {
    std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<Waitable>> objects;
    uintptr_t next = 0x1000;
    uint64_t processGraceMs = 10000;
};

Table& TheTable() {
    static Table table;
    return table;
}

constexpr auto kPoll = std::chrono::milliseconds(2);

// Polls in real time until the object is signalled or `limitMs` real milliseconds passed.
bool PollRealTime(Waitable& object, DWORD limitMs) {
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(limitMs);
    for (;;) {
        if (object.Signalled()) return true;
        const auto spent = std::chrono::steady_clock::now() - start;
        if (limitMs != INFINITE && spent >= limit) return false;
        auto pause = kPoll;
        if (limitMs != INFINITE)
            pause = std::min<std::chrono::milliseconds>(
                kPoll, std::chrono::duration_cast<std::chrono::milliseconds>(limit - spent) +
                           std::chrono::milliseconds(1));
        std::this_thread::sleep_for(pause);
    }
}

DWORD WaitManual(Waitable& object, DWORD ms) {
    if (object.IsProcess()) {
        uint64_t grace;
        {
            std::lock_guard guard(TheTable().lock);
            grace = TheTable().processGraceMs;
        }
        const DWORD limit = ms == INFINITE ? INFINITE : DWORD(std::min<uint64_t>(ms, grace));
        if (PollRealTime(object, limit)) return WAIT_OBJECT_0;
        Sleep(ms);
        return WAIT_TIMEOUT;
    }
    const uint64_t now = control::Now();
    if (auto at = object.SignalTime(); at && (ms == INFINITE || *at <= now + ms)) {
        if (*at > now) Sleep(DWORD(*at - now));
        if (object.Signalled()) return WAIT_OBJECT_0;
    }
    // Nothing can set it while the manual clock stands still in this wait.
    if (ms == INFINITE) return WAIT_FAILED;
    Sleep(ms);
    return object.Signalled() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<Waitable> object) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    const uintptr_t id = t.next;
    t.next += 4;
    t.objects[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<Waitable> FindHandle(HANDLE handle) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    return t.objects.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

void ForgetHandles() {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    t.objects.clear();
}

}  // namespace platform::desktop

void platform::control::SetProcessGrace(uint64_t realMs) {
    auto& table = platform::desktop::TheTable();
    std::lock_guard guard(table.lock);
    table.processGraceMs = realMs;
}

using namespace platform::desktop;

BOOL CloseHandle(HANDLE handle) {
    if (RemoveHandle(handle)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    std::shared_ptr<Waitable> object = FindHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    DWORD result;
    if (object->Signalled())
        result = WAIT_OBJECT_0;
    else if (ms == 0)
        result = WAIT_TIMEOUT;
    else if (platform::control::ClockIsManual())
        result = WaitManual(*object, ms);
    else
        result = PollRealTime(*object, ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    if (object->IsProcess())
        platform::control::JournalLine("WaitForSingleObject",
                                       "process ms=" + std::to_string(ms) + " " +
                                           (result == WAIT_OBJECT_0 ? "ended" : "timeout"));
    return result;
}
