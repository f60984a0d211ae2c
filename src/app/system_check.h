// The start-up check of the support files and of the check database, and the test for an
// instance of the program that is already running.
#pragma once

#include <QLockFile>

#include <filesystem>
#include <memory>

#include "platform/ui.h"
#include "state/working_state.h"

#include <string>

namespace hydrovet::app {

// Tests that check.mdb, hydrovet.txt, hydrovet.hlp and hydrovet.cnt exist in `appDir` and that
// the check database holds the 24 tables; adds the field DepthBlock to an older culvert table.
// Returns false after showing the one message that ends the program.
bool systemCheck(const std::filesystem::path& appDir, platform::Ui& ui);

// Holds the lock that marks a running instance for one application directory.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& appDir);
    // True when no other instance holds the lock; also when the lock file cannot be created at
    // all (a read-only directory): held() then says false and unavailableMessage() why.
    bool acquire();
    // True when this instance holds the lock.
    bool held() const { return held_; }
    // Our own message when the lock file could not be created: its path and the cause, and that
    // the check database will not be emptied at exit.
    std::string unavailableMessage() const;
    // After acquire() refused: the line naming the application directory and the process that
    // holds it (program name, process id and host, as far as its lock file tells), and that
    // --app-dir selects another.
    std::string holderLine() const;

private:
    std::filesystem::path appDir_;
    std::filesystem::path path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// After acquire(): when the lock file could not be created, shows unavailableMessage() with the
// exclamation icon and marks the state so that the check database is not emptied at exit.
void noteUnlockedDatabase(const InstanceLock& lock, WorkingState& state, platform::Ui& ui);

// Shows the message of a second instance: caption "HYDROVET", the text "The requested HYDROVET
// application is already opened." and, on the next lines, "Cannot load program again." and the
// holder line of the lock it was refused.
void showAlreadyRunning(const InstanceLock& lock, platform::Ui& ui);
// The same message without the holder line, for a front end that no longer has the lock.
void showAlreadyRunning(platform::Ui& ui);

}  // namespace hydrovet::app
