// The extraction driver: the reader chosen by the HEC-RAS version, the progress values and labels,
// which failures stop it and what it shows, and the working state it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/extract_command.h"
#include "state/working_state.h"
#include "checkdb/database.h"
#include "common/text.h"
#include "extract/pipeline.h"
#include "extract/progress.h"
#include "extract/report/profile_table.h"
#include "extract/report/old_report_reader.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "support/test_support.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using platform::RecordingUi;
using Steps = std::vector<std::pair<int, std::string>>;

// Every progress call a complete run makes, as value and label, in order. The last three share the
// label "Compute Type Flow" and the final one carries 0. Failing and cancelled runs are checked
// against a prefix of this list: one entry when the report reader fails, two when the run is
// cancelled while the structure order is built, and three when the geometry file cannot be opened.
const Steps kAllSteps = {{5, "Get Report Data"},
                         {110, "Create Structure Order"},
                         {150, "Create XS table"},
                         {160, "Combine Bridge Ground/Road Data"},
                         {180, "Post Process"},
                         {210, "Compute Bank Station Slope"},
                         {220, "Create Floodway Table"},
                         {240, "Compute Type Flow"},
                         {250, "Compute Type Flow"},
                         {0, "Compute Type Flow"}};

// Versions from 3.1 upward choose the current report reader, and older or unreadable ones do not.
// "10.0" is accepted, so the versions are not compared as plain strings, where "10.0" would sort
// before "3.1".
TEST(Pipeline, TheVersionChoosesTheReader)
{
    const std::pair<const char*, bool> cases[] = {
        {"4.1.0", true}, {"3.1.3", true}, {"3.1", true}, {"5.0.7", true}, {"10.0", true},
        {"3.0.1", false}, {"2.2", false}, {"", false}, {"Beta", false},
    };
    // Streaming the version into the expectation names the failing case in the test output.
    for (const auto& [version, current] : cases)
        EXPECT_EQ(usesCurrentReportReader(version), current) << version;
}

// Ends every line with CR LF, the last one included, so a report cut to its first lines can be
// written back in that form.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// G103-00-00LH (HEC-RAS 3.0.1, two profiles, two bridges) copied into a project directory; the
// report can be replaced.
class PipelineProject : public ::testing::Test {
protected:
    // A test is skipped when the shared report is absent. Otherwise the support files and the
    // whole project are copied into temporary directories, and every path in the state points at
    // the copies, so a test can delete or overwrite them without touching the shared source.
    void SetUp() override
    {
        source = test::sharedDir() / "hecras" / "G103-00-00LH";
        if (!fs::exists(source / "G103-00-00LH.rep"))
            GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
        test::copySupportFiles(app.path());
        test::copyProject(source, project.path());
        state.appDir = app.path();
        state.projectFile = (project / "G103-00-00LH.prj").string();
        state.projectBase = (project / "G103-00-00LH.").string();
        state.planFile = (project / "G103-00-00LH.p02").string();
        state.geometryFile = (project / "G103-00-00LH.g02").string();
        state.flowFile = (project / "G103-00-00LH.f02").string();
        state.currentReportFile = (project / "G103-00-00LH.rep").string();
    }

    // Reads the shared source, not the project copy, so the lines stay the original report even
    // after a test has overwritten the copy.
    std::vector<std::string> report() { return test::readLines(source / "G103-00-00LH.rep"); }

    // Opens the check database afresh on each call, so the count reflects what dataExtract wrote
    // to the file.
    std::int64_t rowCount(const std::string& table)
    {
        return checkdb::Database::open(state.checkDatabasePath()).rowCount(table);
    }

    fs::path source;
    test::TempDir app;
    test::TempDir project;
    app::WorkingState state;
    RecordingUi ui;
};

// A full run over the real project gives two warnings that do not stop it, every progress step and
// busy switched on then off. It fills the tables: 56 rows in both cs and hydrovet, 4 in bridge,
// and some in xs and fw.
TEST_F(PipelineProject, TheRealProjectRunsEveryStep)
{
    // Set true first, so its being false afterwards shows that a full run clears it.
    state.extractionFailed = true;
    dataExtract(state, ui);
    // Two messages, which do not stop the extraction: the report names the profiles otherwise
    // than the flow file, and river and reach otherwise than the geometry file.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, test::kG103ProfileMessage);
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(ui.messages[1].text, test::kG103GeometryMessage);
    EXPECT_EQ(ui.messages[1].icon, Icon::Exclamation);
    EXPECT_FALSE(state.extractionFailed);
    EXPECT_EQ(ui.progressSteps, kAllSteps);
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(state.hecRasMajorVersion, "3");
    EXPECT_EQ(state.profileCount, 2);
    EXPECT_EQ(state.workStage, 1);  // the profile dialog comes next
    EXPECT_EQ(rowCount("cs"), 56);
    EXPECT_EQ(rowCount("hydrovet"), 56);
    EXPECT_EQ(rowCount("bridge"), 4);
    EXPECT_GT(rowCount("xs"), 0);
    EXPECT_GT(rowCount("fw"), 0);
}

// A geometry path that does not exist fails the run after three progress steps. The geometry
// warning of the full run gives way to the step's own error naming the path, followed by a
// separate "ERROR: True" with no icon. Busy is still switched back off.
TEST_F(PipelineProject, AFailedTestedStepShowsItsMessageThenTrue)
{
    state.geometryFile = (project / "missing.g02").string();
    dataExtract(state, ui);
    EXPECT_TRUE(state.extractionFailed);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, test::kG103ProfileMessage);
    EXPECT_EQ(ui.messages[1].text,
              "ERROR: getGeometryData()\r\nthe geometry file " + state.geometryFile + " cannot be opened");
    EXPECT_EQ(ui.messages[2].text, "ERROR: True");
    EXPECT_EQ(ui.messages[2].icon, Icon::None);
    EXPECT_EQ(ui.progressSteps, (Steps{kAllSteps.begin(), kAllSteps.begin() + 3}));
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

// The trigger is stored in the check database file, so it is still in force when dataExtract later
// opens that file, and every insert into fw aborts. The floodway failure adds its own message, yet
// extractionFailed stays false and the remaining steps run to the end of kAllSteps.
TEST_F(PipelineProject, AFailedFloodwayTableDoesNotStopTheExtraction)
{
    // A floodway table that cannot take the rows.
    checkdb::Database::open(state.checkDatabasePath()).exec(
        "CREATE TRIGGER fw_refuses BEFORE INSERT ON fw BEGIN SELECT RAISE(ABORT, 'no rows'); END");
    dataExtract(state, ui);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, test::kG103ProfileMessage);
    EXPECT_EQ(ui.messages[1].text, test::kG103GeometryMessage);
    EXPECT_EQ(ui.messages[2].text, "ERROR: createFWtable()");
    EXPECT_FALSE(state.extractionFailed);
    EXPECT_EQ(ui.progressSteps, kAllSteps);
}

// Aborting every update of centerSta in hydrovet makes the run fail within its first progress
// step. The only error shown is the driver's "ERROR: dataExtract" with no icon, and no geometry
// warning appears.
TEST_F(PipelineProject, AFailureOfTheMinimumStationsIsTheDriversOwn)
{
    // The minimum stations show no message of their own: their failure is the driver's.
    checkdb::Database::open(state.checkDatabasePath())
        .exec("CREATE TRIGGER centre_refused BEFORE UPDATE OF centerSta ON hydrovet BEGIN SELECT RAISE(ABORT, "
              "'no centre'); END");
    // Cleared first, so the true checked afterwards comes from this run.
    state.extractionFailed = false;
    dataExtract(state, ui);
    EXPECT_TRUE(state.extractionFailed);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, test::kG103ProfileMessage);
    EXPECT_EQ(ui.messages[1].text, "ERROR: dataExtract");
    EXPECT_EQ(ui.messages[1].icon, Icon::None);
    EXPECT_EQ(ui.progressSteps, (Steps{kAllSteps.front()}));
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

// Each reader failure shows exactly one message, the reader's own, with a critical icon, and the
// run stops within its first progress step. A missing report names its path. A report holding only
// a version header and a units line is refused with the remedy text appended.
TEST_F(PipelineProject, AReaderFailureShowsOnlyTheReadersMessage)
{
    struct Case {
        std::string report;  // empty: no report at all
        std::string message;
        Icon icon;
    } cases[] = {
        {"", "The Report data file (" + state.currentReportFile + ") is missing.", Icon::Critical},
        {"\r\n HEC-RAS Version 3.0.1\r\nProject in English units\r\n",
         std::string("This report file is not for HYDROVET program.\r\n") + kFitReportRemedy, Icon::Critical},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, so the counts checked below belong to this case alone.
        ui = RecordingUi{};
        // Removing the file first makes sure the previous case's report is gone even when this
        // case writes none.
        fs::remove(state.currentReportFile);
        if (!c.report.empty())
            test::writeFile(state.currentReportFile, c.report);
        dataExtract(state, ui);
        EXPECT_TRUE(state.extractionFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].icon, c.icon);
        EXPECT_EQ(ui.progressSteps, (Steps{kAllSteps.front()}));
        EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
    }
}

TEST_F(PipelineProject, AReaderFailureWithoutAMessageOfItsOwnIsShownWithItsText)
{
    // The report ends inside the first cross-section output block (its title is line 217).
    const auto lines = report();
    // Keeping the first 225 lines leaves eight lines past that title, so the block has begun but
    // is not finished.
    test::writeFile(state.currentReportFile, crlf(std::vector<std::string>(lines.begin(), lines.begin() + 225)));
    dataExtract(state, ui);
    EXPECT_TRUE(state.extractionFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind from position 0 returning 0 is a starts-with test.
    EXPECT_EQ(ui.messages[0].text.rfind("ERROR: getOldReportData(): ", 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("217"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].icon, Icon::None);
}

// The profile choice is cleared at the start of every run, before the report is read. With the
// report removed the run fails, yet the stage drops to 1 and each chosen profile, name, selection
// and mode is reset, while allowableSurcharge keeps its value.
TEST_F(PipelineProject, AnExtractionStartsFromNoChoiceAndStaysFailedUntilItsLastStep)
{
    // An earlier extraction and profile choice.
    state.extractionFailed = false;
    state.workStage = 2;
    state.naturalProfile = 1;
    state.floodwayProfile = 2;
    state.naturalProfileName = "100yr";
    state.selectedProfiles[1] = 1;
    state.multipleProfileMode = true;
    state.profileSelectionDone = true;
    state.allowableSurcharge = 0.5f;
    fs::remove(state.currentReportFile);
    dataExtract(state, ui);
    EXPECT_TRUE(state.extractionFailed);
    EXPECT_EQ(state.workStage, 1);
    EXPECT_EQ(state.naturalProfile, 0);
    EXPECT_EQ(state.floodwayProfile, 0);
    EXPECT_EQ(state.naturalProfileName, "");
    EXPECT_EQ(state.selectedProfiles[1], 0);
    EXPECT_FALSE(state.multipleProfileMode);
    EXPECT_FALSE(state.profileSelectionDone);
    EXPECT_EQ(state.allowableSurcharge, 0.5f);  // not part of the profile choice
}

TEST_F(PipelineProject, AReportCutAnywhereEndsWithAMessageAndLeavesAValidDatabase)
{
    const auto lines = report();
    std::int64_t referenceRows = 0;
    {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        // The reference rows are counted before any run, so a cut run that empties or duplicates
        // them shows up as a different sum.
        referenceRows = db.rowCount("culvertlosscoef") + db.rowCount("culvertnvalue") + db.rowCount("pipearch");
    }
    ASSERT_GT(referenceRows, 0);
    // Cuts inside the header, the plan summary, geometry, output blocks, the summaries and the
    // profile output table.
    int cuts = 0;
    // The condition cut + 1 < size stops with at least two lines dropped, so no cut is the whole
    // report; the first cut keeps a single line.
    for (std::size_t cut = 1; cut + 1 < lines.size(); cut += 37) {
        ui = RecordingUi{};
        test::writeFile(state.currentReportFile,
                        crlf(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(cut))));
        dataExtract(state, ui);
        ++cuts;
        EXPECT_TRUE(state.extractionFailed) << "cut after line " << cut;
        ASSERT_FALSE(ui.messages.empty()) << "cut after line " << cut;
        EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
        auto db = checkdb::Database::open(state.checkDatabasePath());
        EXPECT_EQ(db.rowCount("culvertlosscoef") + db.rowCount("culvertnvalue") + db.rowCount("pipearch"),
                  referenceRows);
        EXPECT_EQ(db.tableNames().size(), 24u);
    }
    // More than 80 cuts need a report of over 2962 lines (2 + 37 × 80), so the cuts spread over
    // the whole length of the report.
    EXPECT_GT(cuts, 80);
}

// ---- the Extract command ----

TEST_F(PipelineProject, TheReportTestNamesTheReportAndSaysWhyItIsNotFit)
{
    // The first case reads the report's text when the array is built, before the loop removes the
    // file, and the loop writes it back unchanged.
    struct Case {
        std::string report;  // empty: none
        bool ready;
        std::string message;
    } cases[] = {
        {test::readFile(state.currentReportFile), true, ""},
        {"", false, "You need to create HEC-RAS report file for HYDROVET program."},
        {"\r\n HEC-RAS Version 3.0.1\r\nProfile Output Table - RASPLOT\r\n", false,
         std::string("The report file for this project is not for HYDROVET program.\r\nYou need to create the report "
                     "file for HYDROVET.\r\n") + kFitReportRemedy},
    };
    for (const auto& c : cases) {
        ui = RecordingUi{};
        fs::remove(state.currentReportFile);
        if (!c.report.empty())
            test::writeFile(state.currentReportFile, c.report);
        // A stale path is set first. testReportFile must replace it with the project's own .rep
        // path whether or not the file is fit, as the check below requires.
        state.currentReportFile = "elsewhere.nt";
        EXPECT_EQ(app::testReportFile(state, ui), c.ready);
        EXPECT_EQ(state.reportFileReady, c.ready);
        EXPECT_EQ(state.currentReportFile, (project / "G103-00-00LH.rep").string());
        // A ready report shows nothing; each refusal shows one message with the information icon.
        if (c.message.empty()) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.message);
            EXPECT_EQ(ui.messages[0].icon, Icon::Information);
        }
    }
}

// Runs extractData with its viewer and dialog steps injected. The dialog is reached only after a
// successful extraction and sees work stage 1, and its outcome decides between stage 2 and stage
// 1. Without an open project nothing is shown and no progress is reported.
TEST_F(PipelineProject, ExtractDataOpensTheProfileDialogOnlyAfterASuccessfulExtraction)
{
    int viewerEmptied = 0;
    std::vector<int> stagesAtDialog;
    bool confirm = true;
    app::ExtractSteps steps;
    // Counts how often the report viewer would be emptied.
    steps.emptyReportViewer = [&] { ++viewerEmptied; };
    // Plays the reviewer: picks the natural choice and the first entry, then confirms or cancels
    // as confirm says.
    steps.profileDialog = [&](app::WorkingState& s, platform::Ui& u) {
        stagesAtDialog.push_back(s.workStage);
        selection::ProfileDialog dialog;
        dialog.load(s, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kNaturalChoice);
        dialog.clickEntry(0);
        if (confirm)
            EXPECT_TRUE(dialog.ok(s, u));
        else
            dialog.cancel(s);
    };

    EXPECT_TRUE(app::extractData(state, ui, steps));
    EXPECT_EQ(stagesAtDialog, (std::vector<int>{1}));
    // Confirming entry 0 sets naturalProfile to 1 and moves the stage to 2.
    EXPECT_EQ(state.workStage, 2);
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(viewerEmptied, 1);

    // A dialog closed without a choice leaves the checks disabled.
    confirm = false;
    EXPECT_TRUE(app::extractData(state, ui, steps));
    EXPECT_EQ(state.workStage, 1);
    EXPECT_EQ(state.naturalProfile, 0);

    // A failed extraction: no dialog.
    fs::remove(state.geometryFile);
    EXPECT_FALSE(app::extractData(state, ui, steps));
    EXPECT_TRUE(state.extractionFailed);
    EXPECT_EQ(stagesAtDialog.size(), 2u);

    // No open project: nothing at all.
    ui = RecordingUi{};
    state.projectFile.clear();
    EXPECT_FALSE(app::extractData(state, ui, steps));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.progressSteps.empty());
    EXPECT_EQ(viewerEmptied, 3);
}

// A cancelled run undoes itself. The database file is byte for byte as before, no
// .before-extraction copy remains, and the earlier profile choice, stage, profile count and
// failure flag are untouched. Only extractionCancelled records the stop.
TEST_F(PipelineProject, ACancelledExtractionLeavesTheDatabaseAndTheStateAsTheyWere)
{
    // An earlier extraction and profile choice.
    dataExtract(state, ui);
    ASSERT_FALSE(state.extractionFailed);
    state.workStage = 2;
    state.naturalProfile = 1;
    state.naturalProfileName = "#100yr";
    state.profileSelectionDone = true;
    const std::string before = test::readFile(state.checkDatabasePath());

    // The reviewer asks to stop while the structure order is built: the extraction stops at the
    // next step.
    RecordingUi cancelling;
    // The first two questions are answered with "go on" and the third with "stop". By then the run
    // has shown its first two progress steps.
    cancelling.cancelAfterQuestions = 2;
    dataExtract(state, cancelling);
    EXPECT_TRUE(state.extractionCancelled);
    ASSERT_EQ(cancelling.messages.size(), 1u);  // the reading's own, before the stop
    EXPECT_EQ(cancelling.messages[0].text, test::kG103ProfileMessage);
    EXPECT_EQ(cancelling.progressSteps, (Steps{kAllSteps.begin(), kAllSteps.begin() + 2}));
    EXPECT_EQ(cancelling.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(test::readFile(state.checkDatabasePath()), before);  // byte for byte
    EXPECT_FALSE(fs::exists(state.checkDatabasePath().string() + ".before-extraction"));
    EXPECT_FALSE(state.extractionFailed);
    EXPECT_EQ(state.workStage, 2);
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(state.naturalProfileName, "#100yr");
    EXPECT_EQ(state.profileCount, 2);

    // The next extraction runs in full and forgets the cancellation.
    RecordingUi again;
    dataExtract(state, again);
    EXPECT_FALSE(state.extractionCancelled);
    EXPECT_FALSE(state.extractionFailed);
    EXPECT_EQ(again.progressSteps, kAllSteps);
}

// ReadProgress asks the UI whether to stop every 4,096 lines and, with a zero interval, reports
// each of those points. A wish to stop is thrown as ExtractionCancelled before that point is
// reported.
TEST(ReadProgress, ReportsHowFarTheFileIsReadAndStopsWhenAsked)
{
    // 10,000 lines of 9 bytes and their CR LF.
    std::string text;
    for (int k = 0; k < 10000; ++k)
        text += "line " + std::string(4, static_cast<char>('a' + k % 26)) + "\r\n";
    {
        RecordingUi ui;
        LineSource lines = LineSource::fromText(text);
        ReadProgress progress(ui, std::chrono::milliseconds(0));
        std::string line;
        while (lines.next(line))
            progress.tick(lines.lineNumber(), lines.bytesRead(), lines.size());
        // Asked every 4,096 lines; every answer reported, as the interval is 0.
        ASSERT_EQ(ui.stepReports.size(), 2u);
        // 10,000 lines reach 4,096 and 8,192 but not 12,288, so there are two questions and two
        // reports. Done is lines times 11, for example 4,096 × 11 = 45,056.
        EXPECT_EQ(ui.stepReports[0].lines, 4096);
        EXPECT_EQ(ui.stepReports[0].done, 4096u * 11u);
        EXPECT_EQ(ui.stepReports[1].done, 8192u * 11u);
        EXPECT_EQ(ui.stepReports[1].total, 110000u);
        EXPECT_EQ(ui.cancelQuestions, 2);
        EXPECT_EQ(lines.bytesRead(), 110000u);
    }
    {
        // The second question is answered with a wish to stop.
        RecordingUi ui;
        ui.cancelAfterQuestions = 1;
        LineSource lines = LineSource::fromText(text);
        ReadProgress progress(ui, std::chrono::milliseconds(0));
        std::string line;
        long stoppedAt = 0;
        try {
            while (lines.next(line))
                progress.tick(lines.lineNumber(), lines.bytesRead(), lines.size());
        } catch (const ExtractionCancelled&) {
            stoppedAt = lines.lineNumber();
        }
        EXPECT_EQ(stoppedAt, 8192);
        EXPECT_EQ(ui.stepReports.size(), 1u);
    }
}

}  // namespace
}  // namespace hydrovet::extract
