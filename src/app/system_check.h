// The start-up check of the support files and of the check database, and the test for an
// instance of the program that is already running.
#pragma once

#include <QLockFile>

#include <filesystem>
#include <memory>

#include "platform/ui.h"

namespace hydrovet::app {

// Tests that check.mdb, hydrovet.txt, hydrovet.hlp and hydrovet.cnt exist in `appDir` and that
// the check database holds the 24 tables; adds the field DepthBlock to an older culvert table.
// Returns false after showing the one message that ends the program.
bool systemCheck(const std::filesystem::path& appDir, platform::Ui& ui);

// Holds the lock that marks a running instance for one application directory.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& appDir);
    // True when no other instance holds the lock (or the lock file cannot be made at all,
    // e.g. in a read-only directory, where no second instance could clean the database either).
    bool acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

// Shows the message of a second instance.
void showAlreadyRunning(platform::Ui& ui);

}  // namespace hydrovet::app
