// Running desktop_setup as a process in a temporary desktop and device, on the test clock, and
// reading back what it did: its exit code, its journal and what the manager was started with.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct JournalEntry {
    long ms = 0;  // after the program's start, on its clock
    std::string call;
    std::string details;
};

struct LauncherRun {
    int exitCode = -1;  // -1: it did not end by itself within a minute (killed)
    std::vector<JournalEntry> journal;
    // The fake manager's record: "pid", "cwd" and "arg" lines, in order.
    std::vector<std::pair<std::string, std::string>> manager;

    std::vector<JournalEntry> Calls(const std::string& call) const;
    std::optional<JournalEntry> First(const std::string& call) const;
    std::vector<std::string> ManagerArgs() const;
    std::optional<std::string> Manager(const std::string& key) const;
};

// A temporary machine: a desktop root, a device root and the folders the launcher is placed in.
class LauncherSandbox {
  public:
    explicit LauncherSandbox(const std::string& name);
    ~LauncherSandbox();

    const std::filesystem::path& Base() const { return base_; }
    const std::filesystem::path& DeviceRoot() const { return device_; }
    const std::filesystem::path& DesktopRoot() const { return desktop_; }

    // Copies the built launcher into folder (created), returns its path.
    std::filesystem::path PlaceLauncher(const std::filesystem::path& folder) const;
    // The desktop registry's manager path (the default value of the App Paths key).
    void SetManagerPath(const std::string& path) const;
    // Runs the program with the sandbox's roots, the manual clock and the extra environment.
    LauncherRun Run(const std::filesystem::path& program,
                    const std::map<std::string, std::string>& environment) const;

  private:
    std::filesystem::path base_, device_, desktop_;
};
