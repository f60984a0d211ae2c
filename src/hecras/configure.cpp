#include "hecras/configure.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/project.h"
#include "common/text.h"

namespace hydrovet::hecras {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

constexpr const char* kNoSettings =
    "Can't open the HECRAS registry.\r\n"
    "HYDROVET will try to create one.\r\n"
    "Then you need to extract data again.";
constexpr const char* kEditFailed = "Error: Edit project registry";
constexpr const char* kReadDefault = "<ERROR>";

struct SettingsFailure : std::runtime_error {
    SettingsFailure() : std::runtime_error("settings") {}
};

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// Keys in the order their names give: by the name without its trailing digits, then by the
// number those digits make, so Table2 comes before Table10. The store's own listing is sorted by
// text (Table10 before Table2) or by creation, neither of which is the order HEC-RAS numbers them.
std::vector<std::string> orderedKeys(const platform::SettingValues& values) {
    struct Key {
        std::string name;
        std::string prefix;  // upper-cased
        std::string digits;  // without leading zeros
    };
    std::vector<Key> keys;
    for (const auto& [name, value] : values) {
        std::size_t end = name.size();
        while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
        std::string digits = name.substr(end);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        keys.push_back({name, common::toUpper(name.substr(0, end)), digits});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size();
        return a.digits < b.digits;
    });
    std::vector<std::string> out;
    for (auto& k : keys) out.push_back(std::move(k.name));
    return out;
}

class Writer {
public:
    Writer(platform::HecRasSettings& settings, const std::string& name) : settings_(settings), name_(name) {}

    void write(std::string_view section, std::string_view key, std::string_view value) {
        if (!settings_.write(name_, section, key, value)) throw SettingsFailure();
    }
    void deleteKey(std::string_view section, std::string_view key) {
        if (!settings_.deleteKey(name_, section, key)) throw SettingsFailure();
    }
    std::vector<std::string> keys(std::string_view section) {
        const auto values = settings_.readSection(name_, section);
        if (!values) throw SettingsFailure();
        return orderedKeys(*values);
    }
    std::string read(std::string_view section, std::string_view key) {
        return settings_.read(name_, section, key, kReadDefault);
    }

private:
    platform::HecRasSettings& settings_;
    const std::string& name_;
};

// "Project": the project first, then up to three of the other recent projects in their order.
void writeRecentProjects(Writer& w, const std::string& projectPath) {
    const std::string project = common::toUpper(projectPath);
    std::vector<std::string> kept;
    for (const auto& key : w.keys("Project")) {
        if (common::toUpper(key.substr(0, std::min<std::size_t>(7, key.size()))) != "PROJECT") continue;
        const std::string value = w.read("Project", key);
        // A value that could not be read, or an empty one, is no project.
        if (value == kReadDefault || common::trim(value).empty()) continue;
        if (common::toUpper(value) != project) kept.push_back(value);
    }
    w.write("Project", "Project1", projectPath);
    w.write("Projects", "Project1", projectPath);
    for (std::size_t n = 0; n < kept.size() && n < 3; ++n) {
        const std::string key = "Project" + std::to_string(n + 2);
        w.write("Project", key, kept[n]);
        w.write("Projects", key, kept[n]);
    }
}

// "User Defined Tables": the HYDROVET table first, then the user's other tables in their order.
// The count written is the number of definitions kept (the stored count may be wrong). A write
// may replace a definition that has yet to move to its new key; the writes are ordered so that
// every definition reaches its new key before its old key is overwritten, the count follows the
// tables, and keys left over are deleted last: a failure at any point loses no table.
void writeUserTables(Writer& w) {
    constexpr const char* section = "User Defined Tables";
    struct Move {
        std::string key;
        std::string value;
        std::optional<std::string> from;  // the old key of a definition that moves
        bool done = false;
    };
    std::vector<std::string> oldKeys;
    std::vector<Move> moves{{"Table1", kHydrovetTableDefinition, std::nullopt}};
    for (const auto& key : w.keys(section)) {
        const std::string head = common::toUpper(common::trim(key)).substr(0, 5);
        if (head != "TABLE") continue;
        oldKeys.push_back(key);
        const std::string value = w.read(section, key);
        const std::string trimmed = common::trim(value);
        // A value that could not be read, an empty one and an older HYDROVET table are not kept.
        if (value == kReadDefault || trimmed.empty() || common::startsWith(trimmed, "HYDROVET")) continue;
        moves.push_back({"Table" + std::to_string(moves.size() + 1), value, key});
    }

    // A key may be written once no definition still waiting to move sits on it.
    auto blocked = [&](const std::string& key) {
        return std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
            return !m.done && m.from && common::equalsNoCase(*m.from, key) && !common::equalsNoCase(m.key, key);
        });
    };
    // Definitions keep their order, so the moves never wait on each other in a circle.
    for (std::size_t left = moves.size(); left > 0; --left) {
        auto next = std::find_if(moves.begin(), moves.end(), [&](const Move& m) { return !m.done && !blocked(m.key); });
        if (next == moves.end()) next = std::find_if(moves.begin(), moves.end(), [](const Move& m) { return !m.done; });
        w.write(section, next->key, next->value);
        next->done = true;
    }
    w.write(section, "Number of Tables", std::to_string(moves.size()));
    for (const auto& old : oldKeys) {
        const bool rewritten = std::any_of(moves.begin(), moves.end(),
                                           [&](const Move& m) { return common::equalsNoCase(m.key, old); });
        if (!rewritten) w.deleteKey(section, old);
    }
}

void writeReportOptions(Writer& w) {
    constexpr const char* section = "Report Options";
    w.write(section, "#PF", "1");
    w.write(section, "PF Table1", "HYDROVET");
    w.write(section, "Detailed", "-1,-1,-1,-1,-1,0,");
    for (const char* key : {"Plan", "Flow", "Geom", "Summary Mann", "Summary Reach Len", "Summary Cont Exp"})
        w.write(section, key, "-1");
    w.write(section, "Border Boxes", "1");
    w.write(section, "Error Warnings Notes", "False");
}

}  // namespace

std::string hecRasSettingsName(const std::string& programPath) {
    const std::size_t at = programPath.find(".exe");
    return at == std::string::npos ? std::string() : programPath.substr(0, at);
}

int configureHecRas(HecRasContext& context, const std::string& programPath, const std::string& settingsName,
                    const std::string& projectPath) {
    if (projectPath.empty() || !fileExists(projectPath)) {
        context.ui.message("Project file is missing...", Icon::Exclamation);
        return -1;
    }
    if (settingsName.empty()) {
        context.ui.message("Invalid HECRAS path...", Icon::Exclamation);
        return -1;
    }

    auto sections = context.settings.listSections(settingsName);
    // A settings file of ours is created by writing to it; only HEC-RAS creates its registry key.
    if (!sections && !context.settings.createdByHecRas()) sections.emplace();
    if (!sections) {
        // HEC-RAS has never saved settings under this name: one start (and, where the platform
        // can type into it, File, Exit) makes it create them.
        context.ui.message(kNoSettings, Icon::Critical);
        const auto processId = context.launcher.start(programPath);
        if (!processId) {
            context.ui.message(kHecRasStartFailed, Icon::Critical);
            return -1;
        }
        // Keys go only to HEC-RAS's own window, never to whatever window happens to be active.
        if (context.launcher.activate(*processId)) context.launcher.sendKeys(kExitKeys);
        context.ui.processEvents();
        return 0;
    }

    try {
        Writer w(context.settings, settingsName);
        w.write("Program Defaults", "Open Last project on Startup", "True");
        bool sawProject = false;
        bool sawTables = false;
        for (const auto& section : *sections) {
            if (common::equalsNoCase(section, "Project") && !sawProject) {
                sawProject = true;
                writeRecentProjects(w, projectPath);
            } else if (common::equalsNoCase(section, "User Defined Tables") && !sawTables) {
                sawTables = true;
                writeUserTables(w);
            }
        }
        if (!sawTables) {
            w.write("User Defined Tables", "Number of Tables", "1");
            w.write("User Defined Tables", "Table1", kHydrovetTableDefinition);
        }
        if (!sawProject) {
            w.write("Project", "Project1", projectPath);
            w.write("Projects", "Project1", projectPath);
        }
        writeReportOptions(w);
    } catch (const std::exception&) {
        context.ui.message(kEditFailed, Icon::None);
        return -1;
    }

    context.ui.processEvents();
    if (!context.launcher.start(programPath)) {
        context.ui.message(kHecRasStartFailed, Icon::Critical);
        return -1;
    }
    return 0;
}

int createReport(const app::WorkingState& state, HecRasContext& context, const std::string& projectPath) {
    const std::string& program = state.hecRasPath;
    if (program.empty() || app::isNoEntry(program) || !fileExists(program)) {
        context.ui.message("You need to setup HECRAS program path.", Icon::Critical);
        return -1;
    }
    return configureHecRas(context, program, hecRasSettingsName(program), projectPath);
}

int runHECRAS(const app::WorkingState& state, platform::Ui& ui, platform::Launcher& launcher, const std::string&) {
    const std::string& program = state.hecRasPath;
    if (program.empty() || app::isNoEntry(program) || !fileExists(program)) {
        ui.message("The HECRAS program file is missing.", Icon::Critical);
        return -1;
    }
    const auto processId = launcher.start(program);
    if (!processId) {
        ui.message(kHecRasStartFailed, Icon::Critical);
        return -1;
    }
    launcher.activate(*processId);
    return 0;
}

}  // namespace hydrovet::hecras
