/*
 * Runs the start-up checks and manages the single-instance lock. systemCheck looks for the four
 * support files, opens the check database to list any missing tables, then reopens it to bring the
 * culvert table and the indexes up to date. Any database error becomes one message through
 * databaseFault. InstanceLock wraps a QLockFile in the application directory. After acquire(),
 * noteUnlockedDatabase records whether the lock is held, and holderLine supplies
 * showAlreadyRunning when another process holds it.
 */
#include "app/system_check.h"

#include <QString>

#include <string>
#include <utility>

#include "checkdb/database.h"
#include "checkdb/schema.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

// The cause of a failure of the check database, for the second line of its message: the path and
// "is read-only", "is not a database" or "cannot be opened: <reason>".
std::string databaseFault(const fs::path& path, const std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    // This is tested first because a directory named check.mdb passes the existence check in
    // systemCheck, and Database::open then throws "no database file"; this gives the plainer
    // cause.
    if (fs::is_directory(path, ec)) return name + " cannot be opened: it is a directory";
    if (error.find("not a database") != std::string::npos) return name + " is not a database";
    // "for writing" matches the error that Database::openWith throws when a read-write open comes
    // back read-only.
    if (error.find("for writing") != std::string::npos || error.find("readonly") != std::string::npos)
        return name + " is read-only";
    // Otherwise only the text after the last ": " is kept. For example, "cannot open X: unable to
    // open database file" gives "unable to open database file".
    const auto colon = error.rfind(": ");
    return name + " cannot be opened: " + (colon == std::string::npos ? error : error.substr(colon + 2));
}

}  // namespace

bool systemCheck(const fs::path& appDir, platform::Ui& ui) {
    static const std::pair<const char*, const char*> kSupportFiles[] = {
        {"check.mdb", "The system database (check.mdb) is missing..."},
        {"hydrovet.txt", "The system message file (hydrovet.txt) is missing..."},
        {"hydrovet.hlp", "The system help file (hydrovet.hlp) is missing..."},
        {"hydrovet.cnt", "The system help content file (hydrovet.cnt) is missing..."},
    };
    for (const auto& [file, text] : kSupportFiles) {
        std::error_code ec;
        // Files are checked in table order, and only the first missing one is reported. An error
        // while testing counts as missing.
        if (!fs::exists(appDir / file, ec)) {
            ui.message(text, Icon::Critical);
            return false;
        }
    }

    const fs::path path = appDir / "check.mdb";
    try {
        std::string missing;
        {
            // This connection is closed at the end of the block, before the update below opens its
            // own.
            checkdb::Database db = checkdb::Database::open(path);
            for (auto table : checkdb::kRequiredTables) {
                if (db.findTable(table)) continue;
                // Missing table names are joined by commas with no spaces.
                if (!missing.empty()) missing += ',';
                missing += table;
            }
        }
        if (!missing.empty()) {
            ui.message("The system database tables are missing: " + missing, Icon::Information);
            return false;
        }
        checkdb::Database db = checkdb::Database::open(path);
        const auto culvert = db.findTable("CULVERT");
        // findTable returns the name as stored, and hasField ignores case, so a DepthBlock field
        // in any spelling is not added twice. The new REAL field defaults to 0.
        if (culvert && !db.hasField(*culvert, "DEPTHBLOCK")) db.addSingleField(*culvert, "DepthBlock", 0.0);
        checkdb::ensureSchemaIndexes(db);
    } catch (const checkdb::DbError& e) {
        ui.message("ERROR: system database creation\r\n" + databaseFault(path, e.what()), Icon::Critical);
        return false;
    }
    return true;
}

InstanceLock::InstanceLock(const fs::path& appDir)
    : appDir_(appDir), path_(appDir / "hydrovet.lock"), lock_(std::make_unique<QLockFile>(QString::fromStdString(path_.string()))) {
    // A stale-lock time of 0 means the age of a lock file alone never lets another instance take
    // it over.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::acquire() {
    held_ = lock_->tryLock(0);
    if (held_) return true;
    // Only LockFailedError, meaning another process holds the lock, stops start-up. A permission
    // error or any other error lets the program run without the lock, with held_ left false.
    return lock_->error() != QLockFile::LockFailedError;
}

std::string InstanceLock::unavailableMessage() const {
    const char* cause = lock_->error() == QLockFile::PermissionError ? "permission denied" : "it cannot be written";
    return "The lock file " + path_.string() + " cannot be created (" + cause +
           "): another instance of the program would go unnoticed.\r\n"
           "The check database will not be emptied at exit.";
}

std::string InstanceLock::holderLine() const {
    qint64 pid = 0;
    QString host;
    QString program;
    std::string holder = "another process";
    // getLockInfo reads the process id, host and program name stored in the lock file. For
    // example, program "hydrovet", pid 4242 and host "ws1" give "hydrovet (process 4242 on ws1)".
    if (lock_->getLockInfo(&pid, &host, &program) && pid > 0) {
        const std::string process =
            "process " + std::to_string(pid) + (host.isEmpty() ? std::string() : " on " + host.toStdString());
        holder = program.isEmpty() ? process : program.toStdString() + " (" + process + ")";
    }
    std::error_code ec;
    const fs::path dir = fs::absolute(appDir_, ec).lexically_normal();
    // The absolute, normalised directory is shown when it can be computed; otherwise appDir_ is
    // shown as given.
    return "The application directory " + (ec ? appDir_ : dir).string() + " is in use by " + holder +
           "; --app-dir selects another.";
}

void noteUnlockedDatabase(const InstanceLock& lock, WorkingState& state, platform::Ui& ui) {
    // The flag copies held(), so it is set only when this instance owns the lock.
    state.databaseLocked = lock.held();
    if (!lock.held()) ui.message(lock.unavailableMessage(), Icon::Exclamation);
}

namespace {

// The caption is the program's own; the sentence it once held, with the program's name, opens
// the text.
constexpr const char* kAlreadyRunning =
    "The requested HYDROVET application is already opened.\r\nCannot load program again.";
constexpr const char* kAlreadyRunningTitle = "HYDROVET";

}  // namespace

void showAlreadyRunning(const InstanceLock& lock, platform::Ui& ui) {
    ui.message(std::string(kAlreadyRunning) + "\r\n" + lock.holderLine(), Icon::Critical, kAlreadyRunningTitle);
}

void showAlreadyRunning(platform::Ui& ui) { ui.message(kAlreadyRunning, Icon::Critical, kAlreadyRunningTitle); }

}  // namespace hydrovet::app
