// The commands of velopis-charset and how they are registered.
//
// A command is one row of the table in commands.cpp: its name, a one-line summary, its usage
// text (shown by --help and after a usage error) and the function that runs it. To add a
// command, write its Run function in a file of its own in this folder, declare it below, add one
// row to the table and the file to tools/CMakeLists.txt.
//
// A Run function gets the arguments after the command's name and writes its report to out and
// its complaints to err. Exit status: 0 done, 1 the input is damaged or an output could not be
// written (WriteError), 2 bad arguments or a file that cannot be read (UsageError and FileError
// below).
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace charset_tool {

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    const char* usage;
    int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

// The registered commands, in the order --help lists them.
const std::vector<Command>& Commands();

// Thrown by a command for arguments it cannot use; reported with the command's usage, status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown for a file that is missing or cannot be read or written; status 2.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when an output file could not be written (the old file, if any, stays whole); status 1.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitDamaged = 1;
inline constexpr int ExitBadInput = 2;

int RunTrain(const Arguments& args, std::ostream& out, std::ostream& err);
int RunRecognize(const Arguments& args, std::ostream& out, std::ostream& err);
int RunCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int RunRender(const Arguments& args, std::ostream& out, std::ostream& err);
int RunConvert(const Arguments& args, std::ostream& out, std::ostream& err);
int RunConfusion(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace charset_tool
