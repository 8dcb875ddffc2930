// A stand-in for the application manager in the launcher's tests: it records how it was
// started (its arguments, one a line, then its working folder) in VELOPIS_FAKE_MANAGER_RECORD,
// then does what VELOPIS_FAKE_MANAGER_MODE says: "exit:<code>" ends with that code, "hang"
// waits (real time) until it is killed, at most a minute.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const char* record = std::getenv("VELOPIS_FAKE_MANAGER_RECORD");
    const char* mode = std::getenv("VELOPIS_FAKE_MANAGER_MODE");
    if (record != nullptr) {
        std::ofstream out(record);
        out << "pid " << ::getpid() << "\n";
        out << "cwd " << std::filesystem::current_path().string() << "\n";
        for (int i = 0; i < argc; ++i) out << "arg " << argv[i] << "\n";
    }
    const std::string m = mode != nullptr ? mode : "exit:0";
    if (m == "hang") {
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }
    if (m.rfind("exit:", 0) == 0) return std::atoi(m.c_str() + 5);
    return 99;
}
