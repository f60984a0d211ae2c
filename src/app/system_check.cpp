#include "app/system_check.h"

#include <QString>

#include <string>
#include <utility>

#include "checkdb/database.h"
#include "checkdb/schema.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

bool systemCheck(const fs::path& appDir, platform::Ui& ui) {
    static const std::pair<const char*, const char*> kSupportFiles[] = {
        {"check.mdb", "The system database (check.mdb) is missing..."},
        {"hydrovet.txt", "The system message file (hydrovet.txt) is missing..."},
        {"hydrovet.hlp", "The system help file (hydrovet.hlp) is missing..."},
        {"hydrovet.cnt", "The system help content file (hydrovet.cnt) is missing..."},
    };
    for (const auto& [file, text] : kSupportFiles) {
        std::error_code ec;
        if (!fs::exists(appDir / file, ec)) {
            ui.message(text, Icon::Critical);
            return false;
        }
    }

    const fs::path path = appDir / "check.mdb";
    try {
        std::string missing;
        {
            checkdb::Database db = checkdb::Database::open(path);
            for (auto table : checkdb::kRequiredTables) {
                if (db.findTable(table)) continue;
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
        if (culvert && !db.hasField(*culvert, "DEPTHBLOCK")) db.addSingleField(*culvert, "DepthBlock", 0.0);
        checkdb::ensureSchemaIndexes(db);
    } catch (const checkdb::DbError&) {
        ui.message("ERROR: system database creation", Icon::Critical);
        return false;
    }
    return true;
}

InstanceLock::InstanceLock(const fs::path& appDir)
    : lock_(std::make_unique<QLockFile>(QString::fromStdString((appDir / "hydrovet.lock").string()))) {
    lock_->setStaleLockTime(0);
}

bool InstanceLock::acquire() {
    if (lock_->tryLock(0)) return true;
    return lock_->error() != QLockFile::LockFailedError;
}

void showAlreadyRunning(platform::Ui& ui) {
    ui.message("Cannot load program again.", Icon::Critical,
               std::string("The requested ") + " application is already opened.");
}

}  // namespace hydrovet::app
