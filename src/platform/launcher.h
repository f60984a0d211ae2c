// Starting another program (HEC-RAS, the system information viewer). Programs are started by their
// exact path with their arguments as a list, never through a shell, so a path with blanks or shell
// characters names that one file and nothing else.
//
// Windows lets a program bring another program's window to the front and type into it; the
// ProcessLauncher does both there. Other platforms offer no such service to an ordinary program
// (a window system may forbid it outright), so there activate() and sendKeys() do nothing and
// return false: the program is only started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::platform {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` detached, with normal focus. A relative path names a file of the current
    // directory (the search path is never used). The process id, or nullopt when it did not start.
    virtual std::optional<std::int64_t> start(const std::string& program, const std::vector<std::string>& args = {}) = 0;
    // Brings the main window of a started process to the front. False where the platform cannot.
    virtual bool activate(std::int64_t processId) = 0;
    // Types keystrokes into the active window, in the key notation of the system's SendKeys:
    // "+", "^" and "%" hold Shift, Ctrl and Alt for the next key; "{x}" is the key x; any other
    // character is its key ("%{F}{x}" is Alt+F, then x). False where the platform cannot.
    virtual bool sendKeys(std::string_view keys) = 0;
};

// The launcher on QProcess::startDetached(program, args); window activation and keystrokes on
// Windows only.
class ProcessLauncher : public Launcher {
public:
    std::optional<std::int64_t> start(const std::string& program, const std::vector<std::string>& args = {}) override;
    bool activate(std::int64_t processId) override;
    bool sendKeys(std::string_view keys) override;
};

// Records what would be started, for tests. `calls` reads "start PROGRAM[ ARG...]",
// "activate PID", "keys KEYS".
class RecordingLauncher : public Launcher {
public:
    std::optional<std::int64_t> start(const std::string& program, const std::vector<std::string>& args = {}) override;
    bool activate(std::int64_t processId) override;
    bool sendKeys(std::string_view keys) override;

    bool startSucceeds = true;
    bool windowsServices = true;  // whether activate() and sendKeys() are offered
    std::int64_t nextProcessId = 4242;
    std::vector<std::string> calls;
};

}  // namespace hydrovet::platform
