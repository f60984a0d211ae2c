// Opening a HEC-RAS project: the project file names its current plan, the plan names its
// geometry and steady flow files. Also the program's persisted settings (HEC-RAS program path,
// default project directory, four recent projects), the recent-project items of the File menu
// and the values of the project information window.
//
// HEC-RAS projects come from Windows, where file names ignore case: BOGCHIT.PRJ names its plan
// BOGCHIT.p01. Plan, geometry, flow and report files are found without regard to case when the
// exact name does not exist, and the working state keeps the names found.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/working_state.h"
#include "platform/file_chooser.h"
#include "platform/settings_store.h"
#include "platform/ui.h"

namespace hydrovet::app {

// Where the program keeps its settings: application "HYDROVET", section "HYDROVET".
inline constexpr const char* kSettingsApplication = "HYDROVET";
inline constexpr const char* kSettingsSection = "HYDROVET";
// The marker of a setting that is not set; written in lower case, read in any case, trimmed.
inline constexpr const char* kNoEntry = "no";
// The message of a settings store that cannot be read or written.
inline constexpr const char* kSettingsStoreError = "ERROR: create HYDROVET registry...";

// True for "no" in any case, with blanks around it.
bool isNoEntry(std::string_view value);

// `path` when it names an existing file or directory; otherwise the entry of its directory whose
// name equals the last part of `path` without regard to case (the first in byte order when there
// are several); otherwise `path` unchanged.
std::string resolveFileNoCase(const std::string& path);

// An extension read from a project or plan file becomes part of a path: it must be a plain
// extension, one or more ASCII letters and digits.
bool isPlainExtension(std::string_view extension);

// The extension of an unsteady flow file: "u" and two digits, in any case (u01, U12).
bool isUnsteadyFlowExtension(std::string_view extension);

// The rest of the first line of a project file whose first 13 characters, upper-cased, are
// "CURRENT PLAN=", trimmed of blanks; nullopt when there is no such line or the file cannot be read.
// Lines end in CR LF, LF or a lone CR; a line longer than 64 KiB throws common::LineTooLong (as
// does readPlanFileNames).
std::optional<std::string> readCurrentPlan(const std::string& projectPath);

// The geometry and flow extensions of a plan file: the three characters after "Geom File=" and
// "Flow File=" (lines read up to the first that begins with "Flow File="); nullopt for a line
// that is missing. The file names are case-sensitive, as HEC-RAS writes them.
struct PlanFileNames {
    std::optional<std::string> geometry;
    std::optional<std::string> flow;
};
PlanFileNames readPlanFileNames(const std::string& planPath);

// The recent-project items of the File menu: a separator and four items below "&Print". Item k
// shows "&" + k + ". " + path. Hidden items keep their last caption.
class RecentProjectsModel {
public:
    struct Item {
        std::string caption;
        bool visible = false;
    };
    static constexpr int kItemCount = 4;

    bool separatorVisible() const { return separatorVisible_; }
    // Item k, 1 to 4.
    const Item& item(int k) const { return items_.at(static_cast<std::size_t>(k - 1)); }
    // The captions of the visible items, in menu order.
    std::vector<std::string> visibleCaptions() const;

    void hideAll();
    void setSeparatorVisible(bool visible) { separatorVisible_ = visible; }
    void setItem(int k, std::string caption, bool visible);

private:
    bool separatorVisible_ = false;
    std::array<Item, kItemCount> items_{};
};

// What the main window shows of the open project: its caption, the project panel of the status
// bar, the Print command, the report viewer and the recent-project items. The desktop window
// overrides the hooks to show the changes; headless callers use it as it is.
class ProjectWindow {
public:
    virtual ~ProjectWindow() = default;

    // If the report viewer is visible: save its text back to the file it was loaded from, empty it,
    // hide it and let pending window events run.
    virtual void closeReportViewer() {}
    // Loads nothing into the report viewer and hides it.
    virtual void emptyReportViewer() {}
    virtual void setPrintEnabled(bool enabled) { printEnabled_ = enabled; }
    virtual void setCaption(const std::string& caption) { caption_ = caption; }
    virtual void setProjectPanel(const std::string& text) { projectPanel_ = text; }
    // Called after the recent-project items were rebuilt.
    virtual void recentProjectsChanged() {}

    const std::string& caption() const { return caption_; }
    const std::string& projectPanel() const { return projectPanel_; }
    bool printEnabled() const { return printEnabled_; }
    RecentProjectsModel& recentProjects() { return recent_; }
    const RecentProjectsModel& recentProjects() const { return recent_; }

private:
    std::string caption_ = "HYDROVET";
    std::string projectPanel_;
    bool printEnabled_ = false;
    RecentProjectsModel recent_;
};

// What the project procedures work with besides the working state.
struct ProjectContext {
    platform::Ui& ui;
    platform::SettingsStore& settings;
    ProjectWindow& window;
};

// Loads "HECRAS", "DefaultDir" and "File1" to "File4" into hecRasPath, defaultDir and
// recentProjects; a key that is empty or absent is written as "no" and reads "no". False when the
// store cannot be read or written.
bool readSettings(WorkingState& state, platform::SettingsStore& settings);

// The resets that start every project open: profile choice cleared, workStage 1, viewer emptied,
// Print disabled.
void startProjectOpen(WorkingState& state, ProjectWindow& window);

// Closes the project after a failed open: projectFile empty, project panel empty, caption
// "HYDROVET - ". The other file values keep what the failed open put into them.
void closeProject(WorkingState& state, ProjectWindow& window);

// The Open command: saves and hides a shown report, reads the settings, asks for a project file
// (opening in defaultDir when it is an existing directory) and opens it with openChosenProject.
// A cancelled dialog, or a chosen path that names no file, changes nothing and shows nothing.
// True when a project was opened.
bool openProjectFile(WorkingState& state, ProjectContext& context, platform::FileChooser& chooser);

// The Open command's steps once a project file has been chosen: the resets of a project open,
// projectFile and projectBase, the current plan, the geometry and flow files, the refusals with
// their messages, then caption, project panel and the recent list. True when the project opened.
bool openChosenProject(WorkingState& state, ProjectContext& context, const std::string& path);

// Opens `curPrjFile` without a dialog (the recent-project items). On false the caller closes the
// project (openRecentProject does).
bool openExitProject(WorkingState& state, ProjectContext& context, const std::string& curPrjFile);

// A click on recent-project item k (1 to 4). Does nothing for a hidden item, a project file that
// no longer exists or the project already open. True when a project was opened.
bool openRecentProject(WorkingState& state, ProjectContext& context, int k);

// Puts `curPrjFile` first in the recent-project settings (most recent first, without duplicates,
// dropping projects whose files have gone) and rebuilds the items.
void createListFileName(WorkingState& state, ProjectContext& context, const std::string& curPrjFile);

// Rebuilds the recent-project items from the settings.
void listFileName(WorkingState& state, ProjectContext& context);

// The project information window ("HECRAS Project Information: "): nullopt while workStage is 0
// (the command does nothing then).
struct ProjectInformation {
    std::string project;  // the caption from its eleventh character on, trimmed
    std::string plan;
    std::string geometry;
    std::string flow;
    // The file the extracted data came from or, before an extraction, what Extract will read.
    std::string source;
};
inline constexpr const char* kProjectInformationCaption = "HECRAS Project Information: ";
std::optional<ProjectInformation> openProjectInfo(const WorkingState& state, const ProjectWindow& window);

}  // namespace hydrovet::app
