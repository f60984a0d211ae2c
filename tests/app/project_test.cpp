// Opening HEC-RAS projects, the persisted settings and the recent-project items, headless with
// the recording Ui, the in-memory settings store and a scripted file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/project.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;
using platform::Icon;

// The exact refusal text for a plan whose flow file has an unsteady extension; shared by the
// parameterized refusals and the exit-project cases.
constexpr const char* kUnsteady =
    "WARNING: HYDROVET can only analyze projects with steady flow data files.\r\n"
    "Please select a project with steady flow data file.";

// The main window's side of an open, with what the project procedures asked of it.
class RecordingWindow : public app::ProjectWindow {
public:
    void closeReportViewer() override { calls.push_back("closeReportViewer"); }
    void emptyReportViewer() override { calls.push_back("emptyReportViewer"); }
    void recentProjectsChanged() override { calls.push_back("recentProjectsChanged"); }
    // Every procedure call in order, so tests can check which came first and which came last.
    std::vector<std::string> calls;
};

// Reads a key from the HYDROVET section of the HYDROVET store; "<absent>" stands for a key that
// was never written, which keeps it apart from a stored "no" or an empty value.
std::string setting(platform::MemorySettingsStore& s, const char* key) {
    return s.value("HYDROVET", "HYDROVET", key).value_or("<absent>");
}

class ProjectTest : public ::testing::Test {
protected:
    // A steady project: creek.prj, plan p01 naming g01 and f01, all with CR LF line ends.
    std::string makeProject(const fs::path& dir, const std::string& name = "creek") {
        fs::create_directories(dir);
        test::writeFile(dir / (name + ".prj"), "Proj Title=Creek\r\nCurrent Plan=p01\r\nDefault Exp/Contr=0.3,0.1\r\n");
        test::writeFile(dir / (name + ".p01"), "Plan Title=Existing\r\nGeom File=g01\r\nFlow File=f01\r\n");
        test::writeFile(dir / (name + ".g01"), "Geom Title=Existing\r\n");
        test::writeFile(dir / (name + ".f01"), "Flow Title=100 yr\r\n");
        return (dir / (name + ".prj")).string();
    }
    // Absolute path of a name inside the temporary directory, as a string for comparing with state
    // fields.
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }

    // No project is open when the project file is empty, the caption ends right after "HYDROVET -
    // " and the project panel is empty.
    void expectNoProjectOpen() {
        EXPECT_EQ(state.projectFile, "");
        EXPECT_EQ(window.caption(), "HYDROVET - ");
        EXPECT_EQ(window.projectPanel(), "");
    }
    // On failure the ASSERT leaves only this helper, so the calling test goes on and may report
    // further failures.
    void expectOneMessage(const std::string& text, Icon icon) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, text);
        EXPECT_EQ(ui.messages[0].icon, icon);
    }

    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;
    platform::MemorySettingsStore settings;
    RecordingWindow window;
    // Built from ui, settings and window, which are initialized before it because members
    // initialize in declaration order; moving this line above them would hand it unconstructed
    // objects.
    app::ProjectContext context{ui, settings, window};
    // Gives out its answers one per opened dialog and records each request for the tests to
    // inspect.
    platform::ScriptedFileChooser chooser;
};

TEST_F(ProjectTest, OpenCommandFillsTheFilesCaptionAndRecentList) {
    const std::string prj = makeProject(dir.path());
    chooser.answers = {prj};
    ASSERT_TRUE(app::openProjectFile(state, context, chooser));

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.projectFile, prj);
    EXPECT_EQ(state.projectBase, path("creek."));
    EXPECT_EQ(state.planFile, path("creek.p01"));
    EXPECT_EQ(state.geometryFile, path("creek.g01"));
    EXPECT_EQ(state.flowFile, path("creek.f01"));
    // A fresh open starts at work stage 1.
    EXPECT_EQ(state.workStage, 1);
    EXPECT_EQ(window.caption(), "HYDROVET - " + prj);
    EXPECT_EQ(window.projectPanel(), prj);

    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].filter, "HECRAS Project File (*.prj)|*.prj|");
    EXPECT_EQ(chooser.requests[0].filterIndex, 1);
    EXPECT_EQ(chooser.requests[0].startDir, "");  // DefaultDir is "no"

    // After the open, File1 holds the project and the other keys hold "no".
    EXPECT_EQ(setting(settings, "File1"), prj);
    EXPECT_EQ(setting(settings, "File2"), "no");
    EXPECT_EQ(setting(settings, "HECRAS"), "no");
    EXPECT_EQ(setting(settings, "DefaultDir"), "no");
    // One listed project gives one visible item, numbered "&1. ", and shows the separator.
    EXPECT_EQ(window.recentProjects().visibleCaptions(), std::vector<std::string>{"&1. " + prj});
    EXPECT_TRUE(window.recentProjects().separatorVisible());
    // The viewer is closed before anything else, and the change to the recent list is reported
    // last.
    EXPECT_EQ(window.calls.front(), "closeReportViewer");
    EXPECT_EQ(window.calls.back(), "recentProjectsChanged");
}

// DefaultDir is used as the dialog's start only while it names an existing directory; a directory
// that has gone gives an empty start.
TEST_F(ProjectTest, OpenDialogStartsInAnExistingDefaultDirectory) {
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", dir.path().string());
    app::openProjectFile(state, context, chooser);
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", path("gone"));
    app::openProjectFile(state, context, chooser);
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].startDir, dir.path().string());
    EXPECT_EQ(chooser.requests[1].startDir, "");
}

TEST_F(ProjectTest, CancelledOrMissingChoiceKeepsTheOpenProject) {
    const std::string prj = makeProject(dir.path());
    chooser.answers = {prj};
    ASSERT_TRUE(app::openProjectFile(state, context, chooser));
    state.workStage = 2;
    state.naturalProfile = 2;
    state.profileSelectionDone = true;
    window.setPrintEnabled(true);

    // An empty answer is a cancelled dialog, and the second answer names a file that does not
    // exist. Neither shows a message or touches the open project's state, caption or Print
    // command.
    chooser.answers = {"", path("nothing.prj")};
    EXPECT_FALSE(app::openProjectFile(state, context, chooser));  // cancelled
    EXPECT_FALSE(app::openProjectFile(state, context, chooser));  // names no file

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.projectFile, prj);
    EXPECT_EQ(state.workStage, 2);
    EXPECT_EQ(state.naturalProfile, 2);
    EXPECT_TRUE(state.profileSelectionDone);
    EXPECT_TRUE(window.printEnabled());
    EXPECT_EQ(window.caption(), "HYDROVET - " + prj);
}

// openChosenProject clears the profile choice, surcharge, multiple-profile slots and Print command
// on every attempt, so even a project refused for having no plan leaves them cleared; the viewer
// is only emptied, not closed.
TEST_F(ProjectTest, EveryOpenAttemptResetsTheProfileChoice) {
    state.workStage = 2;
    state.profileSelectionDone = true;
    state.naturalProfile = 3;
    state.floodwayProfile = 4;
    state.allowableSurcharge = 1.5f;
    state.multipleProfileMode = true;
    state.selectedProfiles[1] = 1;
    state.selectedProfiles[5] = 5;
    window.setPrintEnabled(true);
    test::writeFile(dir / "bad.prj", "no plan here\r\n");

    EXPECT_FALSE(app::openChosenProject(state, context, path("bad.prj")));
    EXPECT_EQ(state.workStage, 1);
    EXPECT_FALSE(state.profileSelectionDone);
    EXPECT_EQ(state.naturalProfile, 0);
    EXPECT_EQ(state.floodwayProfile, 0);
    EXPECT_EQ(state.allowableSurcharge, 0.0f);
    EXPECT_FALSE(state.multipleProfileMode);
    for (auto p : state.selectedProfiles) EXPECT_EQ(p, 0);
    EXPECT_FALSE(window.printEnabled());
    EXPECT_EQ(window.calls, std::vector<std::string>{"emptyReportViewer"});
}

// One refused open: the contents of the project and plan files, and the exclamation message the
// open must give.
struct Refusal {
    const char* name;
    std::string project;  // content of creek.prj
    std::string plan;     // content of creek.p01 (written when not empty)
    std::string message;
};

// Each Refusal runs in the ProjectTest fixture, with its own temporary directory.
class ProjectRefusalTest : public ProjectTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ProjectRefusalTest, GivesItsMessageAndLeavesNoProjectOpen) {
    const Refusal& c = GetParam();
    test::writeFile(dir / "creek.prj", c.project);
    if (!c.plan.empty()) test::writeFile(dir / "creek.p01", c.plan);
    // Geometry and flow files exist, including two unsteady ones, so each refusal comes from what
    // the project or plan says, not from an absent file, unless the case names one that is absent.
    for (const char* f : {"creek.g01", "creek.g02", "creek.f01", "creek.u01", "creek.U03"}) test::writeFile(dir / f, "x\r\n");
    // Targets a file's content could point at if extensions were pasted into paths.
    fs::create_directories(dir / "creek.");
    fs::create_directories(dir / "sub");
    // With base "creek." the extension "/../sub/p.p01" would give "creek./../sub/p.p01", which
    // passes through the creek. directory to this valid plan; the case must still be refused.
    test::writeFile(dir / "sub" / "p.p01", "Geom File=g01\r\nFlow File=f01\r\n");

    // Every refusal leaves the same trace: one exclamation message, no project open, work stage 1
    // and no File1 entry, since a refused project never enters the recent list.
    EXPECT_FALSE(app::openChosenProject(state, context, path("creek.prj")));
    expectOneMessage(c.message, Icon::Exclamation);
    expectNoProjectOpen();
    EXPECT_EQ(state.workStage, 1);
    EXPECT_TRUE(settings.value("HYDROVET", "HYDROVET", "File1") == std::nullopt);
}

const std::string kPlanMissing = "ERROR: Plan file is missing...";
const std::string kGeometryMissing = "ERROR: Openning Geometry File.";
const std::string kPlan = "Current Plan=p01\r\n";

// An unsteady Flow line is reported even when no Geom line exists. A Geom line after the Flow line
// is never read, because reading stops at the first Flow line. "GEOM FILE" in capitals is refused,
// although a lower-case "current plan" line is accepted, and "Geom File=g" is refused like a
// missing line.
INSTANTIATE_TEST_SUITE_P(
    ProjectOpen, ProjectRefusalTest,
    ::testing::Values(
        Refusal{"EmptyProjectFile", "", "", kPlanMissing},
        Refusal{"BinaryProjectFile", std::string("\0\x01\xff\xfe\r\n\x89PNG\0", 11), "", kPlanMissing},
        Refusal{"NoCurrentPlanLine", "Proj Title=Creek\r\nCurrent Plan\r\n", "", kPlanMissing},
        Refusal{"EmptyPlanExtension", "Current Plan=\r\n", "", kPlanMissing},
        Refusal{"PlanFileAbsent", "Current Plan=p07\r\n", "", kPlanMissing},
        Refusal{"PlanExtensionWithSeparators", "Current Plan=/../sub/p.p01\r\n", "", kPlanMissing},
        Refusal{"UnsteadyFlow", kPlan, "Geom File=g01\r\nFlow File=u01\r\n", kUnsteady},
        Refusal{"UnsteadyFlowUpperCase", kPlan, "Geom File=g01\r\nFlow File=U03\r\n", kUnsteady},
        Refusal{"UnsteadyEvenWithoutGeometry", kPlan, "Flow File=u01\r\n", kUnsteady},
        Refusal{"GeometryFileAbsent", kPlan, "Geom File=g09\r\nFlow File=f01\r\n", kGeometryMissing},
        Refusal{"NoGeometryLine", kPlan, "Plan Title=x\r\nFlow File=f01\r\n", kGeometryMissing},
        Refusal{"FlowLineBeforeGeometryLine", kPlan, "Flow File=f01\r\nGeom File=g01\r\n", kGeometryMissing},
        Refusal{"ShortGeometryLine", kPlan, "Geom File=g\r\nFlow File=f01\r\n", kGeometryMissing},
        Refusal{"GeometryExtensionWithSeparators", kPlan, "Geom File=/..\r\nFlow File=f01\r\n", kGeometryMissing},
        Refusal{"GeometryLineInOtherCase", kPlan, "GEOM FILE=g01\r\nFlow File=f01\r\n", kGeometryMissing},
        Refusal{"NoFlowLine", kPlan, "Geom File=g01\r\n", "ERROR: Openning Flow File."},
        Refusal{"EmptyFlowExtension", kPlan, "Geom File=g01\r\nFlow File=\r\n", "ERROR: Openning Flow File."}),
    [](const auto& info) { return std::string(info.param.name); });

// The Current Plan key matches in lower case and the blanks around " p03 " are dropped, so the
// plan is creek.p03.
TEST_F(ProjectTest, LowerCaseCurrentPlanLineAndBlanksAroundTheExtension) {
    makeProject(dir.path());
    test::writeFile(dir / "creek.prj", "current plan= p03 \r\n");
    test::writeFile(dir / "creek.p03", "Geom File=g01\r\nFlow File=f01\r\n");
    ASSERT_TRUE(app::openChosenProject(state, context, path("creek.prj")));
    EXPECT_EQ(state.planFile, path("creek.p03"));
}

TEST_F(ProjectTest, ADirectoryNamedLikeAnUnsteadyFileIsNoReasonToRefuse) {
    const std::string prj = makeProject(dir.path() / "study.u01" / "run.U02x");
    ASSERT_TRUE(app::openChosenProject(state, context, prj)) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_TRUE(ui.messages.empty());
}

// After a good open of project a, a failed open of b clears geometryFile instead of keeping a's
// g01, while planFile already points at b's plan.
TEST_F(ProjectTest, APlanWithoutGeometryLineNeverOpensTheGeometryOfAnotherPlan) {
    const std::string first = makeProject(dir.path() / "a");
    ASSERT_TRUE(app::openChosenProject(state, context, first));
    // The second project has a g01, but its plan does not name it.
    const std::string second = makeProject(dir.path() / "b");
    test::writeFile(dir / "b" / "creek.p01", "Plan Title=x\r\nFlow File=f01\r\n");
    EXPECT_FALSE(app::openChosenProject(state, context, second));
    expectOneMessage(kGeometryMissing, Icon::Exclamation);
    EXPECT_EQ(state.geometryFile, "");
    EXPECT_EQ(state.planFile, (dir.path() / "b" / "creek.p01").string());  // kept from the failed open
}

// The names read from the files, p01, g01 and f01, are matched to BOG.P01, Bog.G01 and BOG.f01,
// and the base keeps the project file's own case, "BOG.".
TEST_F(ProjectTest, FilesAreFoundWithoutRegardToCase) {
    // A project saved on Windows: the project file names its files in lower case.
    test::writeFile(dir / "BOG.PRJ", "Current Plan=p01\r\n");
    test::writeFile(dir / "BOG.P01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(dir / "Bog.G01", "x");
    test::writeFile(dir / "BOG.f01", "x");
    ASSERT_TRUE(app::openChosenProject(state, context, path("BOG.PRJ")));
    EXPECT_EQ(state.projectBase, path("BOG."));
    EXPECT_EQ(state.planFile, path("BOG.P01"));
    EXPECT_EQ(state.geometryFile, path("Bog.G01"));
    EXPECT_EQ(state.flowFile, path("BOG.f01"));
}

// An exact name wins even when a case variant exists. Among several variants the first in byte
// order is taken: "A.G01" comes before "a.G01", since 'A' is 0x41 and 'a' is 0x61. A name with no
// match, in a missing directory, or empty comes back unchanged.
TEST_F(ProjectTest, ResolveFileNoCase) {
    test::writeFile(dir / "A.G01", "x");
    test::writeFile(dir / "a.G01", "x");
    test::writeFile(dir / "exact.p01", "x");
    test::writeFile(dir / "EXACT.P01", "x");
    EXPECT_EQ(app::resolveFileNoCase(path("exact.p01")), path("exact.p01"));  // the exact name first
    EXPECT_EQ(app::resolveFileNoCase(path("a.g01")), path("A.G01"));          // several: byte order
    EXPECT_EQ(app::resolveFileNoCase(path("none.g01")), path("none.g01"));
    EXPECT_EQ(app::resolveFileNoCase(path("nodir/x.g01")), path("nodir/x.g01"));
    EXPECT_EQ(app::resolveFileNoCase(""), "");
}

// A plain extension is refused when it is empty or holds a slash, backslash, dot, blank or a byte
// above 127. Unsteady means u or U followed by exactly two digits: "u1" and "u012" fail on length,
// "ua1" and "uu1" on a non-digit.
TEST(ProjectNames, PlainAndUnsteadyExtensions) {
    for (const char* e : {"p01", "G02", "f1", "rep", "x"}) EXPECT_TRUE(app::isPlainExtension(e)) << e;
    for (const char* e : {"", "p0/", "..", "p 1", "/p01", "p\\1", "p.1", "\xe9"}) EXPECT_FALSE(app::isPlainExtension(e)) << e;
    for (const char* e : {"u01", "U99", "u00"}) EXPECT_TRUE(app::isUnsteadyFlowExtension(e)) << e;
    for (const char* e : {"f01", "u1", "u012", "ua1", "uu1", "q01", ""}) EXPECT_FALSE(app::isUnsteadyFlowExtension(e)) << e;
}

// The last Geom File line before the first Flow File line wins, so g02 beats g01, and g04 after
// the Flow line is never seen; a missing plan file yields neither name.
TEST_F(ProjectTest, PlanReaderStopsAtTheFlowLine) {
    test::writeFile(dir / "x.p01", "Geom File=g01\r\nGeom File=g02\r\nFlow File=f03\r\nGeom File=g04\r\n");
    const auto names = app::readPlanFileNames(path("x.p01"));
    EXPECT_EQ(names.geometry, "g02");
    EXPECT_EQ(names.flow, "f03");
    const auto none = app::readPlanFileNames(path("absent.p01"));
    EXPECT_FALSE(none.geometry.has_value());
    EXPECT_FALSE(none.flow.has_value());
}

TEST_F(ProjectTest, ProjectAndPlanLinesEndingInCrLfLfOrALoneCrOpenAlike) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "lone CR" : end == "\n" ? "LF" : "CR LF");
        // end.size() + end.back() gives 12 for CR LF (2 + 10), 11 for LF (1 + 10) and 14 for CR (1
        // + 13), so the three runs never share files.
        const fs::path sub = dir.path() / std::to_string(end.size() + end.back());
        const std::string prj = makeProject(sub);
        // The files makeProject wrote with CR LF are overwritten using the chosen ending; its g01
        // and f01 stay as written.
        test::writeFile(sub / "creek.prj", "Proj Title=Creek" + end + "Current Plan=p01" + end + "Default=0.3" + end);
        test::writeFile(sub / "creek.p01", "Plan Title=Existing" + end + "Geom File=g01" + end + "Flow File=f01" + end);
        // Messages are cleared so each ending is judged on its own.
        ui.messages.clear();
        ASSERT_TRUE(app::openChosenProject(state, context, prj));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(state.planFile, (sub / "creek.p01").string());
        EXPECT_EQ(state.geometryFile, (sub / "creek.g01").string());
        EXPECT_EQ(state.flowFile, (sub / "creek.f01").string());
    }
}

TEST_F(ProjectTest, LineOfAbsurdLengthInTheProjectOrPlanIsRefusedNamingIt) {
    const std::string prj = makeProject(dir.path());
    const std::string huge(70000, 'x');
    test::writeFile(dir / "creek.prj", "Proj Title=Creek\r\n" + huge + "\r\nCurrent Plan=p01\r\n");
    EXPECT_FALSE(app::openChosenProject(state, context, prj));
    expectOneMessage("The project cannot be opened: line 2 of " + prj + " is longer than 65536 characters.",
                     Icon::Exclamation);
    expectNoProjectOpen();

    // Rewrites a valid creek.prj so the second open reaches the plan, whose long line has no line
    // end at all.
    makeProject(dir.path());
    test::writeFile(dir / "creek.p01", "Plan Title=x\r\n" + huge);
    ui.messages.clear();
    EXPECT_FALSE(app::openChosenProject(state, context, prj));
    expectOneMessage("The project cannot be opened: line 2 of " + path("creek.p01") +
                         " is longer than 65536 characters.",
                     Icon::Exclamation);
    expectNoProjectOpen();
}

// ---- settings ----

TEST_F(ProjectTest, ReadSettingsLoadsValuesAndMarksEmptyKeysNo) {
    // Only HECRAS, File2 and File3 are stored, and File3 is empty. readSettings loads each value,
    // turns absent and empty ones into "no" in both state and store, and indexes recentProjects
    // from 1.
    settings.set("HYDROVET", "HYDROVET", "HECRAS", "C:\\HEC\\ras.exe");
    settings.set("HYDROVET", "HYDROVET", "File2", "/p/b.prj");
    settings.set("HYDROVET", "HYDROVET", "File3", "");
    ASSERT_TRUE(app::readSettings(state, settings));
    EXPECT_EQ(state.hecRasPath, "C:\\HEC\\ras.exe");
    EXPECT_EQ(state.defaultDir, "no");
    EXPECT_EQ(state.recentProjects[1], "no");
    EXPECT_EQ(state.recentProjects[2], "/p/b.prj");
    EXPECT_EQ(state.recentProjects[3], "no");
    EXPECT_EQ(setting(settings, "DefaultDir"), "no");
    EXPECT_EQ(setting(settings, "File3"), "no");
    EXPECT_EQ(setting(settings, "File4"), "no");
    EXPECT_EQ(setting(settings, "HECRAS"), "C:\\HEC\\ras.exe");
}

TEST_F(ProjectTest, ReadSettingsFailsWhenTheStoreFails) {
    // A failing read fails readSettings. So does a failing write while keys still need marking
    // "no". Once every key already holds "no", nothing is written and the failing store no longer
    // matters.
    settings.failReads = true;
    EXPECT_FALSE(app::readSettings(state, settings));
    settings.failReads = false;
    settings.failWrites = true;
    EXPECT_FALSE(app::readSettings(state, settings));  // keys must be marked "no"
    for (const char* key : {"HECRAS", "DefaultDir", "File1", "File2", "File3", "File4"})
        settings.set("HYDROVET", "HYDROVET", key, "no");
    EXPECT_TRUE(app::readSettings(state, settings));  // nothing to write
}

// ---- recent projects ----

class RecentProjectsTest : public ProjectTest {
protected:
    // Five steady projects, a to e, each in its own subdirectory and all named creek.prj; projects
    // holds their full paths.
    void SetUp() override {
        for (const char* n : {"a", "b", "c", "d", "e"}) projects.push_back(makeProject(dir.path() / n));
    }
    // Pads the list to the four File keys with "no" and writes them all, replacing the previous
    // list.
    void storeList(std::vector<std::string> files) {
        files.resize(4, "no");
        for (int k = 0; k < 4; ++k) settings.set("HYDROVET", "HYDROVET", ("File" + std::to_string(k + 1)).c_str(), files[k]);
    }
    std::vector<std::string> storedList() {
        std::vector<std::string> out;
        for (const char* key : {"File1", "File2", "File3", "File4"}) out.push_back(setting(settings, key));
        return out;
    }
    std::vector<std::string> projects;  // a .. e
};

TEST_F(RecentProjectsTest, OpeningMovesAProjectFirstWithoutDuplicates) {
    const auto& p = projects;
    struct Case {
        std::vector<std::string> before;
        std::string opened;
        std::vector<std::string> after;
    } cases[] = {
        {{"no", "no", "no", "no"}, p[0], {p[0], "no", "no", "no"}},
        {{p[0], p[1], p[2], p[3]}, p[0], {p[0], p[1], p[2], p[3]}},  // first again: unchanged
        {{p[0], p[1], p[2], p[3]}, p[2], {p[2], p[0], p[1], p[3]}},  // third moves first
        {{p[0], p[1], p[2], p[3]}, p[4], {p[4], p[0], p[1], p[2]}},  // a new one pushes the last out
        {{p[0], "no", p[1], "no"}, p[3], {p[3], p[0], p[1], "no"}},
        {{"  " + p[1] + " ", p[0], "no", "no"}, p[1], {p[1], p[0], "no", "no"}},  // trimmed before comparing
        {{"NO", " No ", "no", "no"}, p[0], {p[0], " No ", "no", "no"}},  // all free: only File1 is written
    };
    // Opening moves the project to the front and shifts the entries before it down. {a, no, b, no}
    // opened with d gives {d, a, b, no}, with free slots dropped; with four full and a new
    // project, the fourth falls out. Entries are trimmed before comparing, and "NO" or " No "
    // count as free, yet only File1 is written there, so " No " stays as stored.
    for (const auto& c : cases) {
        storeList(c.before);
        ui.messages.clear();
        app::readSettings(state, settings);  // as the Open command does before its dialog
        ASSERT_TRUE(app::openChosenProject(state, context, c.opened));
        EXPECT_EQ(storedList(), c.after) << c.opened;
        EXPECT_TRUE(ui.messages.empty());
    }
}

// Listing drops b, whose project file was removed: items 1 and 2 show a and c, and item 3 is
// hidden. The next project added, d, lands before a and c, and b does not come back.
TEST_F(RecentProjectsTest, ProjectsWhoseFilesHaveGoneAreDropped) {
    storeList({projects[0], projects[1], projects[2], "no"});
    fs::remove(projects[1]);
    app::listFileName(state, context);
    EXPECT_EQ(window.recentProjects().visibleCaptions(),
              (std::vector<std::string>{"&1. " + projects[0], "&2. " + projects[2]}));
    EXPECT_TRUE(window.recentProjects().separatorVisible());
    EXPECT_FALSE(window.recentProjects().item(3).visible);

    app::createListFileName(state, context, projects[3]);
    EXPECT_EQ(storedList(), (std::vector<std::string>{projects[3], projects[0], projects[2], "no"}));
}

// With no listed project, neither items nor separator show; removing the only listed project's
// file hides them again on the next listing.
TEST_F(RecentProjectsTest, EmptyListShowsNoItemsAndNoSeparator) {
    storeList({"no", "no", "no", "no"});
    app::listFileName(state, context);
    EXPECT_TRUE(window.recentProjects().visibleCaptions().empty());
    EXPECT_FALSE(window.recentProjects().separatorVisible());
    // Once every listed project has gone, the items hide again.
    storeList({projects[0]});
    app::listFileName(state, context);
    EXPECT_EQ(window.recentProjects().visibleCaptions().size(), 1u);
    fs::remove(projects[0]);
    app::listFileName(state, context);
    EXPECT_TRUE(window.recentProjects().visibleCaptions().empty());
    EXPECT_FALSE(window.recentProjects().separatorVisible());
}

// A store that cannot be read gives one Critical message and hides every item and the separator,
// even though a was shown before.
TEST_F(RecentProjectsTest, AStoreThatFailsHidesTheItemsWithItsMessage) {
    storeList({projects[0]});
    app::listFileName(state, context);
    settings.failReads = true;
    app::listFileName(state, context);
    expectOneMessage("ERROR: create HYDROVET registry...", Icon::Critical);
    EXPECT_TRUE(window.recentProjects().visibleCaptions().empty());
    EXPECT_FALSE(window.recentProjects().separatorVisible());
}

// With writes failing, c still opens, but the stored list stays a, b and one Critical message is
// shown.
TEST_F(RecentProjectsTest, AStoreThatCannotBeWrittenKeepsTheListWhole) {
    storeList({projects[0], projects[1]});
    app::readSettings(state, settings);
    settings.failWrites = true;
    ASSERT_TRUE(app::openChosenProject(state, context, projects[2]));  // the project itself opens
    expectOneMessage("ERROR: create HYDROVET registry...", Icon::Critical);
    EXPECT_EQ(storedList(), (std::vector<std::string>{projects[0], projects[1], "no", "no"}));
}

// Item numbers start at 1, so item 2 is b. projectBase is the path without "prj", keeping the dot;
// b moves to the front and item 1's caption follows.
TEST_F(RecentProjectsTest, RecentItemOpensItsProject) {
    storeList({projects[0], projects[1]});
    app::listFileName(state, context);
    ASSERT_TRUE(app::openRecentProject(state, context, 2));
    EXPECT_EQ(state.projectFile, projects[1]);
    EXPECT_EQ(state.projectBase, projects[1].substr(0, projects[1].size() - 3));
    EXPECT_EQ(state.geometryFile, (dir.path() / "b" / "creek.g01").string());
    EXPECT_EQ(window.caption(), "HYDROVET - " + projects[1]);
    EXPECT_EQ(storedList(), (std::vector<std::string>{projects[1], projects[0], "no", "no"}));
    EXPECT_EQ(window.recentProjects().item(1).caption, "&1. " + projects[1]);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RecentProjectsTest, RecentItemOfTheOpenProjectOrOfAGoneFileChangesNothing) {
    storeList({projects[0], projects[1]});
    app::readSettings(state, settings);
    ASSERT_TRUE(app::openChosenProject(state, context, projects[1]));  // now b is item 1, a item 2
    state.workStage = 2;
    EXPECT_FALSE(app::openRecentProject(state, context, 1));  // b is open
    fs::remove(projects[0]);
    EXPECT_FALSE(app::openRecentProject(state, context, 2));  // a has gone
    EXPECT_FALSE(app::openRecentProject(state, context, 3));  // hidden item
    EXPECT_FALSE(app::openRecentProject(state, context, 9));
    // Work stage is still 2: none of the four refused items resets the state, unlike the failures
    // of openChosenProject.
    EXPECT_EQ(state.workStage, 2);
    EXPECT_EQ(state.projectFile, projects[1]);
}

// Item 2 is b, whose plan was removed after a opened. The attempt gives its own "Openning Plan
// File." text, not kPlanMissing, and leaves no project open.
TEST_F(RecentProjectsTest, RecentItemWhosePlanHasGoneClosesTheProject) {
    storeList({projects[0], projects[1]});
    app::readSettings(state, settings);
    ASSERT_TRUE(app::openChosenProject(state, context, projects[0]));
    fs::remove(dir.path() / "b" / "creek.p01");
    ASSERT_EQ(window.recentProjects().item(2).caption, "&2. " + projects[1]);
    EXPECT_FALSE(app::openRecentProject(state, context, 2));
    expectOneMessage("ERROR: Openning Plan File.", Icon::Exclamation);
    expectNoProjectOpen();
}

// openExitProject gives the usual exclamation text for each bad plan of project e; a project file
// that does not exist gives no message but still resets the work stage to 1.
TEST_F(RecentProjectsTest, OpenExitProjectMessages) {
    struct Case {
        const char* plan;
        std::string message;
    } cases[] = {
        {"Geom File=g01\r\nFlow File=u02\r\n", kUnsteady},
        {"Geom File=g05\r\nFlow File=f01\r\n", kGeometryMissing},
        {"Geom File=g01\r\n", "ERROR: Openning Flow File."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        test::writeFile(dir / "e" / "creek.p01", c.plan);
        EXPECT_FALSE(app::openExitProject(state, context, projects[4]));
        expectOneMessage(c.message, Icon::Exclamation);
    }
    ui.messages.clear();
    state.workStage = 2;
    EXPECT_FALSE(app::openExitProject(state, context, path("missing.prj")));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.workStage, 1);
}

TEST_F(ProjectTest, ProjectInformationValues) {
    EXPECT_FALSE(app::openProjectInfo(state, window).has_value());  // before any open
    const std::string prj = makeProject(dir.path());
    ASSERT_TRUE(app::openChosenProject(state, context, prj));
    auto info = app::openProjectInfo(state, window);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->project, prj);
    EXPECT_EQ(info->plan, path("creek.p01"));
    EXPECT_EQ(info->geometry, path("creek.g01"));
    EXPECT_EQ(info->flow, path("creek.f01"));
    // With no results file, Extract is named as reading the .rep file beside the base.
    EXPECT_EQ(info->source, "Not extracted yet: Extract reads " + path("creek.rep"));
    EXPECT_EQ(std::string(app::kProjectInformationCaption), "HECRAS Project Information: ");
    // A results file beside the plan and no report: Extract reads the results file; with both,
    // the newer; after an extraction, the file the data came from.
    test::writeFile(dir / "creek.p01.hdf", "");
    EXPECT_EQ(app::openProjectInfo(state, window)->source, "Not extracted yet: Extract reads " + path("creek.p01.hdf"));
    test::writeFile(dir / "creek.rep", "");
    EXPECT_EQ(app::openProjectInfo(state, window)->source,
              "Not extracted yet: Extract reads " + path("creek.rep") + " or " + path("creek.p01.hdf") + ", the newer of the two");
    state.dataSourceFile = path("creek.p01.hdf");
    EXPECT_EQ(app::openProjectInfo(state, window)->source, path("creek.p01.hdf"));
    ASSERT_TRUE(app::openChosenProject(state, context, prj));  // opened again: nothing extracted
    EXPECT_EQ(app::openProjectInfo(state, window)->source.rfind("Not extracted yet: ", 0), 0u);
    std::filesystem::remove(dir / "creek.p01.hdf");  // a results file lets a plan open without its geometry

    // With g07 absent the open fails; project info is still returned, with no project but with the
    // plan of the failed open.
    test::writeFile(dir / "creek.p01", "Geom File=g07\r\nFlow File=f01\r\n");
    EXPECT_FALSE(app::openChosenProject(state, context, prj));
    info = app::openProjectInfo(state, window);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->project, "");  // no project open, the plan of the failed open stays
    EXPECT_EQ(info->plan, path("creek.p01"));
}

// ---- the real projects ----

TEST(RealProjects, OpenWithTheirFilesFound) {
    // Runs only where real HEC-RAS projects are shared. Each case names the plan, geometry and
    // flow files expected beside the project, in their on-disk case, which often differs from the
    // project file's.
    const fs::path root = test::sharedDir() / "hecras";
    if (!fs::exists(root)) GTEST_SKIP() << "no real HEC-RAS projects at " << root;
    struct Case {
        const char* project;
        const char* plan;
        const char* geometry;
        const char* flow;
    } cases[] = {
        {"G103-00-00LH/G103-00-00LH.prj", "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02"},
        {"Q128-00-00/Q128-00-00.prj", "Q128-00-00.p06", "Q128-00-00.g05", "Q128-00-00.f05"},
        {"hec-steady-examples/BOGCHIT.PRJ", "BOGCHIT.p01", "BOGCHIT.g01", "BOGCHIT.f01"},
        {"hec-steady-examples/MIXED.PRJ", "MIXED.P01", "MIXED.G01", "MIXED.f01"},
        {"hec-steady-examples/FLODENCR.prj", "FLODENCR.P04", "FLODENCR.G01", "FLODENCR.F01"},
        {"hec-steady-examples/CHANMOD.prj", "CHANMOD.p02", "CHANMOD.g02", "CHANMOD.F01"},
        {"hec-steady-examples/EX1.prj", "EX1.P01", "EX1.g01", "EX1.F01"},
        {"hec-steady-examples/thames.prj", "thames.p01", "thames.g01", "thames.f01"},
    };
    // Each project gets a fresh state, store and Ui and a plain ProjectWindow, so nothing carries
    // over between projects.
    for (const auto& c : cases) {
        app::WorkingState state;
        platform::RecordingUi ui;
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        const fs::path prj = root / c.project;
        ASSERT_TRUE(app::openChosenProject(state, context, prj.string())) << c.project;
        EXPECT_TRUE(ui.messages.empty()) << c.project;
        EXPECT_EQ(state.planFile, (prj.parent_path() / c.plan).string());
        EXPECT_EQ(state.geometryFile, (prj.parent_path() / c.geometry).string());
        EXPECT_EQ(state.flowFile, (prj.parent_path() / c.flow).string());
    }
}

TEST(RealProjects, EveryExampleProjectOpens) {
    const fs::path root = test::sharedDir() / "hecras" / "hec-steady-examples";
    if (!fs::exists(root)) GTEST_SKIP() << "no HEC example projects at " << root;
    int opened = 0;
    // Only .prj and .PRJ count; the extension is compared exactly, so other spellings are skipped.
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".prj" && ext != ".PRJ") continue;
        app::WorkingState state;
        platform::RecordingUi ui;
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        EXPECT_TRUE(app::openChosenProject(state, context, entry.path().string())) << entry.path();
        // A successful open must also leave a flow file that exists as a regular file.
        EXPECT_TRUE(fs::is_regular_file(state.flowFile)) << entry.path();
        ++opened;
    }
    // The example folder must hold exactly 20 such projects, so a project that is skipped without
    // notice fails the count.
    EXPECT_EQ(opened, 20);
}

}  // namespace
}  // namespace hydrovet
