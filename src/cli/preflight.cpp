#include "cli/preflight.h"

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <exception>

#include "checkdb/database.h"
#include "common/line_reader.h"
#include "extract/plan_data.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::cli {

namespace fs = std::filesystem;

std::string unwritableFileReason(const fs::path& file) {
    QSaveFile probe(QString::fromStdString(file.string()));
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString().toStdString();
    probe.cancelWriting();  // the temporary file goes with the object; the file itself is untouched
    return {};
}

std::string plotDirectoryRefusal(const fs::path& dir) {
    const std::string cannotCreate = "Cannot create the plot directory " + dir.string() + ".";
    std::error_code ec;
    // The directory, or the nearest of its parents that exists: the plots, or the directories
    // made for them, are created there.
    fs::path existing = fs::absolute(dir, ec);
    if (ec) return cannotCreate;
    existing = existing.lexically_normal();
    while (!fs::exists(existing, ec)) {
        if (existing == existing.parent_path()) return cannotCreate;
        existing = existing.parent_path();
    }
    if (!fs::is_directory(existing, ec)) return cannotCreate;
    QTemporaryFile probe(QString::fromStdString((existing / "hydrovet-XXXXXX.png").string()));
    if (!probe.open()) return "Cannot write plots into " + dir.string() + ": " + probe.errorString().toStdString() + ".";
    return {};
}

std::optional<int> flowProfileCount(const std::string& flowFile) {
    static const std::string key = "Profile Names=";
    try {
        common::LineReader lines = common::LineReader::open(flowFile);
        if (!lines.isOpen()) return std::nullopt;
        std::string line;
        while (lines.next(line)) {
            if (line.rfind(key, 0) != 0) continue;
            int count = 1;
            for (std::size_t at = line.find(',', key.size()); at != std::string::npos; at = line.find(',', at + 1))
                ++count;
            return count;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::vector<bool>> planEncroachedProfiles(const std::string& planFile, int profiles) {
    app::WorkingState probe;
    probe.profileCount = static_cast<std::int16_t>(profiles);
    platform::RecordingUi quiet;  // the extraction shows the plan's faults itself
    try {
        // The plan reader also writes the stations of method 1 into the profile table's rows: here
        // into an empty table of a database that lives as long as this call.
        checkdb::Database db = checkdb::Database::create(":memory:");
        db.exec(
            "CREATE TABLE hydrovet (river_id TEXT COLLATE HVTEXT, reach_id TEXT COLLATE HVTEXT, rs REAL, "
            "profNo INTEGER, encStaL REAL, encStaR REAL)");
        if (extract::getPlanData(probe, quiet, planFile, db) != 0) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return probe.profileEncroached;
}

}  // namespace hydrovet::cli
