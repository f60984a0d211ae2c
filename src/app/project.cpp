/*
 * Opens a HEC-RAS project by following the project file to its current plan and the plan to its
 * geometry and flow files, resolving each name without regard to case. It refuses plans with
 * unsteady flow or without the needed files. Every open starts with startProjectOpen and ends a
 * failure in closeProject. A success updates caption and panel, then createListFileName rewrites
 * the recent-project settings and rebuilds the menu through listFileName.
 */
#include "app/project.h"

#include <algorithm>
#include <filesystem>

#include "app/data_source.h"
#include "common/line_reader.h"
#include "common/text.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

// The order fixes the mapping in readSettings: index 0 is the HEC-RAS path, 1 the default
// directory, 2 to 5 the four recent projects.
constexpr const char* kSettingKeys[] = {"HECRAS", "DefaultDir", "File1", "File2", "File3", "File4"};

constexpr const char* kUnsteadyWarning =
    "WARNING: HYDROVET can only analyze projects with steady flow data files.\r\n"
    "Please select a project with steady flow data file.";
constexpr const char* kGeometryMissing = "ERROR: Openning Geometry File.";
// Our own: a plan without a usable "Flow File=" line cannot be shown to use steady flow data.
constexpr const char* kFlowMissing = "ERROR: Openning Flow File.";

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

bool directoryExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

// The path without its last three characters (the extension of a .prj), so it ends in the dot.
std::string baseOf(const std::string& path) { return path.size() < 3 ? std::string() : path.substr(0, path.size() - 3); }

// Empty when no extension was read or it is not plain letters and digits; e.g. base BOGCHIT. and
// extension p01 give BOGCHIT.p01, or BOGCHIT.P01 if only that exists.
std::string fileOf(const std::string& base, const std::optional<std::string>& extension) {
    if (!extension || !isPlainExtension(*extension)) return {};
    return resolveFileNoCase(base + *extension);
}

enum class PlanResult { Opened, Unsteady, GeometryMissing, FlowMissing };

// The current plan's results file (the plan file's path and ".hdf") exists.
bool hasResultsFile(const WorkingState& state) {
    return !state.planFile.empty() && fileExists(resolveFileNoCase(state.planFile + ".hdf"));
}

// Reads the plan file for the geometry and flow files. Both are found again at every open, so a
// plan without a line never inherits the file of a plan opened before.
PlanResult readPlan(WorkingState& state, const std::string& base) {
    // geometry and flow are assigned before any check, so after a refusal the state still holds
    // the files this plan named.
    const PlanFileNames names = readPlanFileNames(state.planFile);
    state.geometryFile = fileOf(base, names.geometry);
    state.flowFile = fileOf(base, names.flow);
    // The unsteady test comes first, so a results file never makes an unsteady plan acceptable.
    if (names.flow && isUnsteadyFlowExtension(*names.flow)) return PlanResult::Unsteady;
    // The current plan's steady results file holds a copy of the geometry: a project that has
    // one is reviewed from it without the text geometry or flow file (the extraction says what is
    // not known then).
    const bool results = hasResultsFile(state);
    if (!fileExists(state.geometryFile) && !results) return PlanResult::GeometryMissing;
    // Only an absent or invalid Flow File= extension counts as missing; the flow file itself need
    // not exist, while the geometry file must unless a results file exists.
    if (state.flowFile.empty() && !results) return PlanResult::FlowMissing;
    return PlanResult::Opened;
}

void showOpened(WorkingState& state, ProjectContext& context, const std::string& path) {
    context.window.setProjectPanel(path);
    context.window.setCaption("HYDROVET - " + path);
    createListFileName(state, context, path);
}

}  // namespace

bool isNoEntry(std::string_view value) { return common::equalsNoCase(common::trim(value), kNoEntry); }

std::string resolveFileNoCase(const std::string& path) {
    if (path.empty()) return path;
    const fs::path p(path);
    std::error_code ec;
    // fs::exists also accepts directories, and an error from it is treated as absence, so the
    // case-insensitive scan still runs.
    if (fs::exists(p, ec)) return path;
    const std::string name = p.filename().string();
    if (name.empty()) return path;
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::vector<std::string> matches;
    fs::directory_iterator it(dir, ec);
    // An error opening or advancing the directory ends the scan, and whatever matched so far is
    // used.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (common::equalsNoCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return path;
    // Sorting decides between entries that differ only in case: the first in byte order wins, e.g.
    // BOGCHIT.P01 before BOGCHIT.p01.
    std::sort(matches.begin(), matches.end());
    // For a bare name the parent path is empty, so the result is the matching name alone, relative
    // to the current directory.
    return (p.parent_path() / matches.front()).string();
}

bool isPlainExtension(std::string_view extension) {
    if (extension.empty()) return false;
    return std::all_of(extension.begin(), extension.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool isUnsteadyFlowExtension(std::string_view extension) {
    // Exactly three characters: u01 and U12 pass, f01 and u1 do not.
    return extension.size() == 3 && (extension[0] == 'u' || extension[0] == 'U') && extension[1] >= '0' &&
           extension[1] <= '9' && extension[2] >= '0' && extension[2] <= '9';
}

std::optional<std::string> readCurrentPlan(const std::string& projectPath) {
    common::LineReader in = common::LineReader::open(projectPath);
    if (!in.isOpen()) return std::nullopt;
    std::string line;
    while (in.next(line)) {
        // The prefix is compared upper-cased, so Current Plan= also matches; only the first such
        // line counts.
        if (line.size() >= 13 && common::toUpper(line.substr(0, 13)) == "CURRENT PLAN=")
            return common::trim(std::string_view(line).substr(13));
    }
    return std::nullopt;
}

PlanFileNames readPlanFileNames(const std::string& planPath) {
    PlanFileNames names;
    common::LineReader in = common::LineReader::open(planPath);
    if (!in.isOpen()) return names;
    std::string line;
    while (in.next(line)) {
        // A later Geom File= line overrides an earlier one; reading stops at the first Flow File=
        // line, so lines after it are never seen.
        if (common::startsWith(line, "Geom File=")) names.geometry = common::field(line, 11, 3);
        if (common::startsWith(line, "Flow File=")) {
            names.flow = common::field(line, 11, 3);
            break;
        }
    }
    return names;
}

// ---- recent-project items ----

std::vector<std::string> RecentProjectsModel::visibleCaptions() const {
    std::vector<std::string> out;
    for (const auto& item : items_)
        if (item.visible) out.push_back(item.caption);
    return out;
}

void RecentProjectsModel::hideAll() {
    separatorVisible_ = false;
    for (auto& item : items_) item.visible = false;
}

void RecentProjectsModel::setItem(int k, std::string caption, bool visible) {
    auto& item = items_.at(static_cast<std::size_t>(k - 1));
    item.caption = std::move(caption);
    item.visible = visible;
}

// ---- settings ----

bool readSettings(WorkingState& state, platform::SettingsStore& settings) {
    // All six values are read before anything changes, so a failed read leaves the state
    // untouched.
    std::string values[6];
    for (int i = 0; i < 6; ++i) {
        const auto value = settings.read(kSettingsApplication, kSettingsSection, kSettingKeys[i], "");
        if (!value) return false;
        values[i] = *value;
    }
    platform::SettingValues unset;
    for (int i = 0; i < 6; ++i) {
        if (values[i].empty()) {
            // Empty values become the no marker in the state and are written back, so every key
            // exists after the first successful call.
            values[i] = kNoEntry;
            unset.emplace_back(kSettingKeys[i], kNoEntry);
        }
    }
    state.hecRasPath = values[0];
    state.defaultDir = values[1];
    for (std::size_t k = 1; k <= 4; ++k) state.recentProjects[k] = values[k + 1];
    // The state already holds the new values when this write runs, so a false return still leaves
    // them in place.
    if (!unset.empty() && !settings.write(kSettingsApplication, kSettingsSection, unset)) return false;
    return true;
}

// ---- opening ----

void startProjectOpen(WorkingState& state, ProjectWindow& window) {
    // Clearing the profile choice and dataSourceFile keeps a previous project's selection and
    // source out of the next extraction and the information window.
    state.profileSelectionDone = false;
    window.emptyReportViewer();
    window.setPrintEnabled(false);
    state.workStage = 1;
    state.naturalProfile = 0;
    state.floodwayProfile = 0;
    state.allowableSurcharge = 0.0f;
    state.multipleProfileMode = false;
    state.selectedProfiles.fill(0);
    state.dataSourceFile.clear();  // nothing of this project extracted yet
}

void closeProject(WorkingState& state, ProjectWindow& window) {
    state.projectFile.clear();
    window.setProjectPanel("");
    window.setCaption("HYDROVET - ");
}

bool openProjectFile(WorkingState& state, ProjectContext& context, platform::FileChooser& chooser) {
    try {
        context.window.closeReportViewer();
        // A failed read is ignored here; defaultDir then keeps its previous value for the start
        // directory.
        readSettings(state, context.settings);
        const std::string startDir = directoryExists(state.defaultDir) ? state.defaultDir : std::string();
        const std::string chosen = chooser.chooseFile("HECRAS Project File (*.prj)|*.prj|", 1, startDir);
        // The resets of a project open wait for a chosen file: a cancelled dialog keeps the open project.
        if (chosen.empty() || !fileExists(chosen)) return false;
        return openChosenProject(state, context, chosen);
    } catch (const std::exception&) {
        return false;
    }
}

// The opens below without the refusal of a line of absurd length.
bool openChosenProjectFiles(WorkingState& state, ProjectContext& context, const std::string& path);
bool openExitProjectFiles(WorkingState& state, ProjectContext& context, const std::string& curPrjFile);

// Our own: a project or plan file with a line of absurd length is not a HEC-RAS file.
static void refuseLongLine(ProjectContext& context, const common::LineTooLong& e) {
    context.ui.message(std::string("The project cannot be opened: ") + e.what() + ".", Icon::Exclamation);
}

bool openChosenProject(WorkingState& state, ProjectContext& context, const std::string& path) {
    try {
        return openChosenProjectFiles(state, context, path);
    } catch (const common::LineTooLong& e) {
        // The failed open may already have set projectFile before the throw, so the project is
        // closed before the message.
        closeProject(state, context.window);
        refuseLongLine(context, e);
        return false;
    }
}

bool openChosenProjectFiles(WorkingState& state, ProjectContext& context, const std::string& path) {
    startProjectOpen(state, context.window);
    state.projectFile = path;
    state.projectBase = baseOf(path);
    const auto plan = readCurrentPlan(path);
    state.planFile = fileOf(state.projectBase, plan);
    // A missing plan file is accepted when the plan's results file exists, since the project can
    // then be reviewed from it.
    if (!fileExists(state.planFile) && !hasResultsFile(state)) {
        closeProject(state, context.window);
        context.ui.message("ERROR: Plan file is missing...", Icon::Exclamation);
        return false;
    }
    switch (readPlan(state, state.projectBase)) {
    // Here the project is closed on each refusal; the open without a dialog below leaves closing
    // to its caller.
    case PlanResult::Unsteady:
        context.ui.message(kUnsteadyWarning, Icon::Exclamation);
        closeProject(state, context.window);
        return false;
    case PlanResult::GeometryMissing:
        closeProject(state, context.window);
        context.ui.message(kGeometryMissing, Icon::Exclamation);
        return false;
    case PlanResult::FlowMissing:
        closeProject(state, context.window);
        context.ui.message(kFlowMissing, Icon::Exclamation);
        return false;
    case PlanResult::Opened:
        break;
    }
    showOpened(state, context, path);
    return true;
}

bool openExitProject(WorkingState& state, ProjectContext& context, const std::string& curPrjFile) {
    try {
        return openExitProjectFiles(state, context, curPrjFile);
    } catch (const common::LineTooLong& e) {
        refuseLongLine(context, e);
        return false;
    }
}

bool openExitProjectFiles(WorkingState& state, ProjectContext& context, const std::string& curPrjFile) {
    startProjectOpen(state, context.window);
    if (!fileExists(curPrjFile)) return false;
    state.projectFile = curPrjFile;
    state.projectBase = baseOf(curPrjFile);
    const auto plan = readCurrentPlan(curPrjFile);
    state.planFile = fileOf(state.projectBase, plan);
    // Unlike the chosen open, a results file does not stand in for a missing plan file here.
    if (!fileExists(state.planFile)) {
        context.ui.message("ERROR: Openning Plan File.", Icon::Exclamation);
        return false;
    }
    switch (readPlan(state, state.projectBase)) {
    case PlanResult::Unsteady:
        context.ui.message(kUnsteadyWarning, Icon::Exclamation);
        return false;
    case PlanResult::GeometryMissing:
        context.ui.message(kGeometryMissing, Icon::Exclamation);
        return false;
    case PlanResult::FlowMissing:
        context.ui.message(kFlowMissing, Icon::Exclamation);
        return false;
    case PlanResult::Opened:
        break;
    }
    showOpened(state, context, curPrjFile);
    return true;
}

bool openRecentProject(WorkingState& state, ProjectContext& context, int k) {
    if (k < 1 || k > RecentProjectsModel::kItemCount) return false;
    const auto& item = context.window.recentProjects().item(k);
    if (!item.visible) return false;
    context.window.closeReportViewer();
    // Captions look like &2. /data/A.prj: dropping the first three characters and trimming leaves
    // /data/A.prj.
    const std::string path = item.caption.size() > 3 ? common::trim(std::string_view(item.caption).substr(3)) : "";
    if (!fileExists(path) || common::equalsNoCase(path, state.projectFile)) return false;
    state.projectBase = baseOf(path);
    state.projectFile = path;
    if (openExitProject(state, context, path)) {
        createListFileName(state, context, path);
        return true;
    }
    // openExitProject leaves the project open on failure, so it is closed here.
    closeProject(state, context.window);
    return false;
}

// ---- recent projects ----

void createListFileName(WorkingState& state, ProjectContext& context, const std::string& curPrjFile) {
    bool allFree = true;
    // allFree is true only when every recent entry is the no marker; then only File1 is written
    // and File2 to File4 keep their stored values.
    for (const auto& entry : state.recentProjects) allFree = allFree && isNoEntry(entry);
    platform::SettingValues values{{"File1", curPrjFile}};
    if (!allFree) {
        const std::string current = common::trim(curPrjFile);
        std::vector<std::string> kept;
        for (const auto& entry : state.recentProjects) {
            const std::string e = common::trim(entry);
            // Entries equal to the current project in any case, no markers and projects whose
            // files are gone are dropped.
            if (!isNoEntry(e) && !common::equalsNoCase(e, current) && fileExists(e)) kept.push_back(e);
        }
        // Up to three kept entries follow the current project, padded with no; e.g. entries A, B,
        // no, C with B current and A, C existing give File1 B, File2 A, File3 C, File4 no.
        for (std::size_t i = 0; i < 3; ++i)
            values.emplace_back("File" + std::to_string(i + 2), i < kept.size() ? kept[i] : std::string(kNoEntry));
    }
    // On a failed write the menu is not rebuilt and keeps its old items.
    if (!context.settings.write(kSettingsApplication, kSettingsSection, values)) {
        context.ui.message(kSettingsStoreError, Icon::Critical);
        return;
    }
    listFileName(state, context);
}

void listFileName(WorkingState& state, ProjectContext& context) {
    RecentProjectsModel& model = context.window.recentProjects();
    // Hiding first means a failed read or an exception leaves no stale items shown.
    model.hideAll();
    try {
        if (!readSettings(state, context.settings)) {
            context.ui.message(kSettingsStoreError, Icon::Critical);
        } else {
            int shown = 0;
            for (const auto& entry : state.recentProjects) {
                const std::string path = common::trim(entry);
                if (isNoEntry(path) || !fileExists(path)) continue;
                // shown counts only listed entries, so items are numbered 1, 2, and on without
                // gaps when entries are skipped.
                ++shown;
                model.setItem(shown, "&" + std::to_string(shown) + ". " + path, true);
            }
            if (shown > 0) model.setSeparatorVisible(true);
            // A first caption shorter than five characters, such as the empty caption of an item
            // never set, hides everything again, separator included.
            if (model.item(1).caption.size() < 5) model.hideAll();
        }
    } catch (const std::exception&) {
        // Exceptions from the settings store, the file tests or setItem past item 4 leave all
        // items hidden.
        model.hideAll();
    }
    // Runs on every path, so the window updates the menu even after a failure.
    context.window.recentProjectsChanged();
}

std::optional<ProjectInformation> openProjectInfo(const WorkingState& state, const ProjectWindow& window) {
    // startProjectOpen sets workStage to 1, so after a failed open the window still shows the
    // values that open left.
    if (state.workStage == 0) return std::nullopt;
    const std::string& caption = window.caption();
    ProjectInformation info;
    // HYDROVET - /data/A.prj loses its first ten characters and is trimmed to /data/A.prj; a
    // caption of ten characters or fewer gives an empty name.
    info.project = caption.size() > 10 ? common::trim(std::string_view(caption).substr(10)) : std::string();
    info.plan = state.planFile;
    info.geometry = state.geometryFile;
    info.flow = state.flowFile;
    if (!state.dataSourceFile.empty()) {
        info.source = state.dataSourceFile;
    } else if (!state.projectFile.empty()) {
        // What Extract will read: the report fit for this program, the results file when there is
        // no fit report, the newer of the two when both exist.
        const std::string results = resultsFileOf(state);
        std::error_code ec;
        const std::string report = state.hecRasReportFile();
        const bool hasResults = !results.empty() && fs::is_regular_file(results, ec);
        const bool hasReport = fs::is_regular_file(report, ec);
        std::string reads = report;
        // With only a report, or neither file, the text names the report; with only a results file
        // it names that; with both it names both, without testing the report's fitness.
        if (hasResults) reads = hasReport ? report + " or " + results + ", the newer of the two" : results;
        info.source = "Not extracted yet: Extract reads " + reads;
    }
    return info;
}

}  // namespace hydrovet::app
