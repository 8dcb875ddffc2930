#include "launcher_run.h"

#include <platform/control/desktop.h>
#include <platform/registry.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;
namespace fs = std::filesystem;

std::vector<JournalEntry> LauncherRun::Calls(const std::string& call) const {
    std::vector<JournalEntry> found;
    for (const JournalEntry& e : journal)
        if (e.call == call) found.push_back(e);
    return found;
}

std::optional<JournalEntry> LauncherRun::First(const std::string& call) const {
    auto found = Calls(call);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<std::string> LauncherRun::ManagerArgs() const {
    std::vector<std::string> args;
    for (const auto& [key, value] : manager)
        if (key == "arg") args.push_back(value);
    return args;
}

std::optional<std::string> LauncherRun::Manager(const std::string& key) const {
    for (const auto& [k, value] : manager)
        if (k == key) return value;
    return std::nullopt;
}

LauncherSandbox::LauncherSandbox(const std::string& name) {
    base_ = fs::temp_directory_path() / ("velopis-launcher-" + std::to_string(::getpid())) / name;
    fs::remove_all(base_);
    device_ = base_ / "device";
    desktop_ = base_ / "desktop";
    fs::create_directories(device_);
    fs::create_directories(desktop_);
}

LauncherSandbox::~LauncherSandbox() {
    std::error_code error;
    fs::remove_all(base_, error);
    fs::remove(base_.parent_path(), error);  // this process's folder, once its last sandbox is gone
}

fs::path LauncherSandbox::PlaceLauncher(const fs::path& folder) const {
    fs::create_directories(folder);
    const fs::path program = folder / "desktop_setup";
    fs::copy_file(DESKTOP_SETUP_FILE, program, fs::copy_options::overwrite_existing);
    return program;
}

void LauncherSandbox::SetManagerPath(const std::string& path) const {
    platform::control::SetDesktopRoot(desktop_);
    platform::control::WriteDesktopRegistryString(
        HKEY_LOCAL_MACHINE,
        u"software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe", u"",
        fs::path(path).u16string());
}

LauncherRun LauncherSandbox::Run(const fs::path& program,
                                 const std::map<std::string, std::string>& extra) const {
    const fs::path journal = base_ / "journal.txt";
    const fs::path record = base_ / "manager.txt";
    fs::remove(journal);
    fs::remove(record);
    std::map<std::string, std::string> settings = {
        {"VELOPIS_DESKTOP_ROOT", desktop_.string()},
        {"VELOPIS_DEVICE_ROOT", device_.string()},
        {"VELOPIS_DESKTOP_JOURNAL", journal.string()},
        {"VELOPIS_DESKTOP_CLOCK", "manual,process-grace=2000"},
        {"VELOPIS_FAKE_MANAGER_RECORD", record.string()},
    };
    for (const auto& [key, value] : extra) settings[key] = value;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (key.rfind("VELOPIS_", 0) != 0) env.push_back(entry);
    }
    for (const auto& [key, value] : settings)
        if (!value.empty()) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program.string();
    char* argv[] = {name.data(), nullptr};

    LauncherRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::ifstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        JournalEntry e;
        std::istringstream fields(line);
        fields >> e.ms >> e.call;
        std::getline(fields >> std::ws, e.details);
        run.journal.push_back(e);
    }
    std::ifstream manager(record);
    while (std::getline(manager, line)) {
        const size_t space = line.find(' ');
        run.manager.emplace_back(line.substr(0, space),
                                 space == std::string::npos ? "" : line.substr(space + 1));
    }
    return run;
}
