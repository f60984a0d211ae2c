// What the desktop program keeps between runs besides the windows' places (window_places.h), in
// the settings store under application "HYDROVET":
//  - section "Findings": the findings panel's sort column and order, its family and code filters
//    and the positions of its two splitters;
//  - per project, section "Project " and a hash of the project file's path: the path itself, the
//    allowable surcharge, the profile choice (by the profiles' list entries) and the check report
//    shown last ("nt", "xs", "fw", "br" or "mp").
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

#include "gui/profile_dialog.h"

namespace hydrovet::platform {
class SettingsStore;
}

namespace hydrovet::gui {

struct PanelMemory {
    int sortColumn = -1;  // -1: report order
    bool descending = false;
    QString family;  // "" for every family
    QString code;    // "" for every code
    QByteArray reportSplitter;    // QSplitter::saveState of the report beside the panel
    QByteArray findingsSplitter;  // of the table over the plot
};

struct ProjectMemory {
    float surcharge = 0.0f;  // 0: not chosen
    RememberedChoice choice;
    std::string lastReport;  // report suffix
};

class DesktopMemory {
public:
    static constexpr const char* kApplication = "HYDROVET";

    // `settings` may be null: nothing is kept.
    explicit DesktopMemory(platform::SettingsStore* settings) : settings_(settings) {}

    PanelMemory panel() const;
    void keepPanel(const PanelMemory& memory);

    // The section of a project: "Project " and the first 16 hexadecimal digits of the SHA-1 of
    // its path.
    static std::string projectSection(const std::string& projectFile);
    ProjectMemory project(const std::string& projectFile) const;
    void keepSurcharge(const std::string& projectFile, float surcharge);
    void keepChoice(const std::string& projectFile, const RememberedChoice& choice);
    void keepLastReport(const std::string& projectFile, const std::string& suffix);

private:
    std::optional<std::string> read(const std::string& section, const char* key) const;
    void write(const std::string& section, const char* key, const std::string& value);
    void writeProject(const std::string& projectFile, const char* key, const std::string& value);

    platform::SettingsStore* settings_;
};

}  // namespace hydrovet::gui
