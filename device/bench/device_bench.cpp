// The device's latency: a whole screen encoded as a frame, and the time from the pen-up reaching
// the device's server to the frame that shows the written character; and the device under a
// flood of pen requests (30 s each: one client sending single events back to back, eight
// clients sending full batches), with the device's peak memory and whether it still writes.
// The time from pointer-up to the character on the page, through Chromium, is measured by
// device/tests/browser/pen_latency.bench.mjs.
//
//   build/device/device_bench
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <platform/control/device.h>
#include <platform/control/pump.h>
#include <platform/control/screen.h>
#include <platform/host.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "install/install.h"
#include "notes_app.h"
#include "settings/class_id.h"

extern char** environ;

namespace {

std::filesystem::path FreshRoot(const char* name) {
    auto root = std::filesystem::temp_directory_path() /
                (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    return root;
}

// The device's screen as it is in use: the text application with text, the panel docked.
void BM_EncodeScreenFrame(benchmark::State& state) {
    auto root = FreshRoot("velopis-frame-bench");
    platform::control::ResetDevice(root);
    InstallVelopis(VELOPIS_DEVICE_MODULE, VELOPIS_DEVICE_DEFAULTS);
    device::NotesApp notes(nullptr, RECT{0, 0, 240, 240}, {});
    for (char16_t c : std::u16string(u"The quick brown fox jumps over the lazy dog 0123456789"))
        SendMessageW(notes.window(), WM_CHAR, c, 1);
    {
        platform::InputPanelHost host;
        HWND sip = CreateWindowExW(0, u"VelopisNotes", u"", WS_POPUP | WS_VISIBLE, 0, 240, 240, 80,
                                   nullptr, nullptr, nullptr, nullptr);
        host.OpenRegistered(CLSID_VelopisInputMethod, sip);
        platform::control::PumpUntilIdle();
        size_t bytes = 0;
        for (auto _ : state) {
            std::vector<uint8_t> png = platform::control::ScreenPng();
            bytes = png.size();
            benchmark::DoNotOptimize(png.data());
        }
        state.counters["png_bytes"] = double(bytes);
        host.Close();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_EncodeScreenFrame)->Unit(benchmark::kMicrosecond);

// A device program of its own, on a free port.
struct DeviceProcess {
    pid_t pid = -1;
    int port = 0;
    std::filesystem::path root;

    DeviceProcess() {
        root = FreshRoot("velopis-latency-bench");
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string root_arg = root.string();
        const char* argv[] = {VELOPIS_DEVICE_PROGRAM, "--port", "0", "--root",
                              root_arg.c_str(),       nullptr};
        posix_spawn(&pid, VELOPIS_DEVICE_PROGRAM, &actions, nullptr, const_cast<char**>(argv),
                    environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(127\.0\.0\.1:(\d+))"))) port = std::stoi(m[1]);
    }
    ~DeviceProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(root);
    }
};

nlohmann::json PenEvent(const char* type, double x, double y) {
    return {{"type", type}, {"t", 0}, {"x", x}, {"y", y}, {"samples", {{x, y}}}};
}

// Writes "c" (one anticlockwise arc) and times its pen-up: from the request that carries it to
// the first frame after it, which is the one that shows the character sent.
void BM_PenUpToFrame(benchmark::State& state) {
    DeviceProcess device;
    if (device.port == 0) {
        state.SkipWithError("the device program did not start");
        return;
    }
    httplib::Client pen("127.0.0.1", device.port), frames("127.0.0.1", device.port);
    frames.set_read_timeout(std::chrono::seconds(15));
    std::vector<std::pair<double, double>> arc;
    for (int i = 0; i <= 30; ++i) {
        double a = (-40 - 280.0 * i / 30) * M_PI / 180;
        arc.push_back({50 + 17 * std::cos(a), 240 + 38 + 24 * std::sin(a)});
    }
    uint64_t version = 0;
    auto latest = [&](uint64_t after) {
        auto r = frames.Get("/frame?after=" + std::to_string(after));
        return r && r->status == 200 ? std::stoull(r->get_header_value("X-Frame-Version")) : after;
    };
    version = latest(0);
    for (auto _ : state) {
        // Past the recognition delay, so that every "c" is a character of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        nlohmann::json moves = nlohmann::json::array();
        moves.push_back(PenEvent("down", arc[0].first, arc[0].second));
        for (size_t i = 1; i < arc.size(); ++i)
            moves.push_back(PenEvent("move", arc[i].first, arc[i].second));
        pen.Post("/pen", moves.is_array() ? nlohmann::json{{"events", moves}}.dump() : "",
                 "application/json");
        // Let the strokes' frames settle, so that the one timed is the pen-up's.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        auto after = frames.Get("/frame?after=0");
        version = std::stoull(after->get_header_value("X-Frame-Version"));

        auto start = std::chrono::steady_clock::now();
        pen.Post("/pen",
                 nlohmann::json{{"events", {PenEvent("up", arc.back().first, arc.back().second)}}}
                     .dump(),
                 "application/json");
        version = latest(version);
        auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    auto text = pen.Get("/text");
    state.counters["characters"] =
        text ? double(nlohmann::json::parse(text->body)["text"].get<std::string>().size()) : 0;
}
BENCHMARK(BM_PenUpToFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The device's peak resident memory so far, in MiB (VmHWM), or -1 when it cannot be read.
double PeakMemoryMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

nlohmann::json ArcEvents(double t0) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i <= 30; ++i) {
        double a = (-40 - 280.0 * i / 30) * M_PI / 180;
        double x = 50 + 17 * std::cos(a), y = 240 + 38 + 24 * std::sin(a);
        nlohmann::json e = PenEvent(i == 0 ? "down" : "move", x, y);
        e["t"] = t0 + 8 * i;
        events.push_back(e);
        if (i == 30) {
            e["type"] = "up";
            events.push_back(e);
        }
    }
    return events;
}

// Floods the device for state.range(2) seconds from state.range(0) clients, each sending
// requests of state.range(1) events back to back on a kept-alive connection: a stroke that never
// ends, so that the panel draws ink all the while. Then the device must still be running and
// write a "c".
void BM_PenFlood(benchmark::State& state) {
    const int clients = int(state.range(0));
    const int events_per_request = int(state.range(1));
    const auto duration = std::chrono::seconds(state.range(2));
    DeviceProcess device;
    if (device.port == 0) {
        state.SkipWithError("the device program did not start");
        return;
    }
    std::atomic<long> accepted{0}, busy{0}, other{0}, failed{0};
    std::atomic<double> slowest_busy{0};
    double peak = 0;
    bool alive = false, writes = false;
    double recovery = 0;  // from the flood's end to the "c" shown
    for (auto _ : state) {
        httplib::Client starter("127.0.0.1", device.port);
        starter.Post("/pen", nlohmann::json{{"events", {PenEvent("down", 40, 280)}}}.dump(),
                     "application/json");
        const auto until = std::chrono::steady_clock::now() + duration;
        std::atomic<double> page_ms{1};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&] {
                httplib::Client pen("127.0.0.1", device.port);
                pen.set_keep_alive(true);
                pen.set_tcp_nodelay(true);  // as a browser does
                pen.set_read_timeout(std::chrono::seconds(10));
                while (std::chrono::steady_clock::now() < until) {
                    nlohmann::json events = nlohmann::json::array();
                    for (int i = 0; i < events_per_request; ++i) {
                        // A scribble over the letters zone, so that the stroke is no tap.
                        double t = page_ms.fetch_add(0.25);
                        long step = long(t * 4);
                        nlohmann::json e =
                            PenEvent("move", 20 + double(step % 60), 260 + double(step / 60 % 40));
                        e["t"] = t;
                        events.push_back(e);
                    }
                    auto sent = std::chrono::steady_clock::now();
                    auto r = pen.Post("/pen", nlohmann::json{{"events", events}}.dump(),
                                      "application/json");
                    double took =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent)
                            .count();
                    if (!r) {
                        ++failed;
                    } else if (r->status == 204) {
                        ++accepted;
                    } else if (r->status == 503) {
                        ++busy;
                        double s = slowest_busy;
                        while (took > s && !slowest_busy.compare_exchange_weak(s, took)) {
                        }
                    } else {
                        ++other;
                    }
                }
            });
        while (std::chrono::steady_clock::now() < until) {
            peak = std::max(peak, PeakMemoryMiB(device.pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        for (std::thread& t : threads) t.join();
        peak = std::max(peak, PeakMemoryMiB(device.pid));
        const auto flood_end = std::chrono::steady_clock::now();
        // Sends a batch (an array of events) until the device takes it (it may still be busy with
        // the flood); the status of the last answer, 0 when none came.
        auto post = [&](const nlohmann::json& events) {
            int status = 0;
            for (int tries = 0; tries < 600; ++tries) {
                auto r = starter.Post("/pen", nlohmann::json{{"events", events}}.dump(),
                                      "application/json");
                status = r ? r->status : 0;
                if (status != 0 && status != 503) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return status;
        };
        auto state_of = [&] {
            auto r = starter.Get("/text");
            return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json{};
        };
        // The flood's stroke ends here: a stroke written after it begins a character of its own.
        if (int status = post(nlohmann::json::array({PenEvent("up", 40, 280)})); status != 204) {
            state.SkipWithError(
                ("the pen-up after the flood was answered " + std::to_string(status)).c_str());
            return;
        }
        alive = waitpid(device.pid, nullptr, WNOHANG) == 0;
        // Until the device has handled the whole flood: the screen still for half a second.
        nlohmann::json before = state_of();
        for (int i = 0; i < 120; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            nlohmann::json now = state_of();
            if (now == before) break;
            before = now;
        }
        if (int status = post(ArcEvents(1e7)); status != 204) {
            state.SkipWithError(
                ("the \"c\" after the flood was answered " + std::to_string(status)).c_str());
            return;
        }
        // The "c" follows what was there (and whatever the flood's stroke still wrote).
        const std::string had = before.value("text", std::string());
        for (int i = 0; i < 300 && !writes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string now = state_of().value("text", std::string());
            writes = now.size() > had.size() && now.rfind(had, 0) == 0 && now.back() == 'c';
        }
        recovery =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - flood_end).count();
    }
    const double seconds = double(duration.count());
    state.counters["accepted_per_s"] = double(accepted) / seconds;
    state.counters["busy_per_s"] = double(busy) / seconds;
    state.counters["other_statuses"] = double(other);
    state.counters["failed_requests"] = double(failed);
    state.counters["slowest_503_s"] = slowest_busy.load();
    state.counters["peak_MiB"] = peak;
    state.counters["alive"] = alive;
    state.counters["writes_after"] = writes;
    state.counters["written_after_s"] = recovery;
}
BENCHMARK(BM_PenFlood)
    ->ArgNames({"clients", "events", "seconds"})
    ->Args({1, 1, 30})
    ->Args({8, 256, 30})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
