// The findings of the bundled example, end to end in one process: open, extract, choose the
// natural and floodway profiles, run the NT check. Its export must satisfy the JSON Schema of
// docs/, and the plots of the sections its findings name must carry the values of the example's
// HEC-RAS report and geometry file (the numbers below are read from examples/creek by eye).
#include <gtest/gtest.h>

#include <QJsonDocument>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/report_check.h"
#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "extract/pipeline.h"
#include "findings/findings_export.h"
#include "findings/json_schema_check.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "plots/section_plot.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::findings {
namespace {

namespace fs = std::filesystem;
using plots::FindingLocation;
using plots::LocationPlot;
using plots::SectionSide;

class FindingsOfTheExample : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", project.path());
        state.appDir = app.path();
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        ASSERT_TRUE(app::openChosenProject(state, context, (project / "creek.prj").string()));
        ASSERT_TRUE(app::testReportFile(state, ui));
        extract::dataExtract(state, ui);
        ASSERT_FALSE(state.extractionFailed);
        selection::ProfileDialog dialog;
        dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kFloodwayChoice);
        dialog.clickEntry(3);  // profile 4, "FW"
        ASSERT_TRUE(dialog.ok(state, ui));
        selection::profileDialogClosed(state);
        app::CheckWindow checkWindow;
        const auto nt = app::NTCheckCall(state, ui, checkWindow, checks::fixedClock("1/4/2011", "10:00:00 AM"));
        ASSERT_TRUE(nt && nt->completed);
        results.push_back(*nt);
    }

    LocationPlot plotAt(float station, const std::string& reach, const std::string& structure = {}) {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        return plots::locationPlot(db, state, FindingLocation{"Alder Creek", reach, station, structure, {"NT TL 01"}});
    }

    test::TempDir app;
    test::TempDir project;
    platform::RecordingUi ui;
    app::WorkingState state;
    std::vector<checks::CheckResult> results;
};

TEST_F(FindingsOfTheExample, ExportValidatesAgainstTheSchema) {
    const FindingsExport e = buildExport(state, results, RunInfo{"4.1.0", "hydrovet-cli", "1.4", {}});
    ASSERT_EQ(e.findings.size(), 12u);  // ten NT TL 01 and two NT RS 02
    const QJsonDocument document = QJsonDocument::fromJson(toJsonBytes(e));
    test::JsonSchemaCheck check(fs::path(HYDROVET_SOURCE_DIR) / "docs" / "findings-schema.json");
    EXPECT_EQ(check.errors(document.object()), std::vector<std::string>{});

    const ExportedFinding& first = e.findings.front();
    EXPECT_EQ(first.code, "NT TL 01");
    EXPECT_EQ(first.river, "Alder Creek");
    EXPECT_EQ(first.reach, "Upper");
    EXPECT_EQ(first.stationText, "1200");
    EXPECT_EQ(first.section, 4);
    EXPECT_EQ(first.profiles, (std::vector<std::string>{"PF 1", "FW"}));
    // The lines are those of the report, from the line the finding names.
    const auto report = test::readLines(project / "creek.nt");
    ASSERT_GE(report.size(), static_cast<std::size_t>(first.reportLine) + first.lines.size());
    for (std::size_t i = 0; i < first.lines.size(); ++i)
        EXPECT_EQ(first.lines[i], report[static_cast<std::size_t>(first.reportLine) - 1 + i]);
    EXPECT_EQ(e.header.naturalProfile->name, "#PF 1");
    EXPECT_EQ(e.header.floodwayProfile->number, 4);
}

// The drawn water surface stands where the ground crosses it and above every ground point inside.
::testing::AssertionResult wetsTheGround(const SectionSide& side, const plots::WaterSurface& ws) {
    if (ws.wetted.empty()) return ::testing::AssertionFailure() << "no wetted stretch";
    for (const plots::Span& span : ws.wetted)
        for (const auto& p : side.ground)
            if (p.station > span.low && p.station < span.high && p.elevation >= ws.elevation)
                return ::testing::AssertionFailure()
                       << "ground point " << p.station << " at " << p.elevation << " is dry inside a wetted stretch";
    return ::testing::AssertionSuccess();
}

TEST_F(FindingsOfTheExample, PlotOfAPlainSectionCarriesItsGroundBanksAndWaterSurfaces) {
    const LocationPlot plot = plotAt(1200.0f, "Upper");
    EXPECT_EQ(plot.title, "Alder Creek, Upper, RS 1200: NT TL 01");
    EXPECT_EQ(plot.unit, "ft");
    ASSERT_EQ(plot.sides.size(), 1u);
    const SectionSide& s = plot.sides[0];
    EXPECT_EQ(s.caption, "RS 1200");
    ASSERT_EQ(s.ground.size(), 295u);  // "Station Elevation Data num= 295"
    EXPECT_FLOAT_EQ(s.ground.front().station, 0.0f);
    EXPECT_FLOAT_EQ(s.ground.front().elevation, 65.46f);
    EXPECT_FLOAT_EQ(s.groundStations.low, 0.0f);
    EXPECT_FLOAT_EQ(s.groundStations.high, 693.66f);
    EXPECT_FLOAT_EQ(s.groundElevations.low, 50.35f);  // "Min Ch El 50.35"
    EXPECT_FLOAT_EQ(s.groundElevations.high, 65.62f);
    ASSERT_TRUE(s.leftBank && s.rightBank);
    EXPECT_FLOAT_EQ(*s.leftBank, 306.72f);
    EXPECT_FLOAT_EQ(*s.rightBank, 424.69f);
    ASSERT_TRUE(s.encroachmentLeft && s.encroachmentRight);  // "Enc Sta L/R" of profile FW
    EXPECT_FLOAT_EQ(*s.encroachmentLeft, 226.72f);
    EXPECT_FLOAT_EQ(*s.encroachmentRight, 504.69f);
    EXPECT_FALSE(s.leftLevee || s.rightLevee);
    EXPECT_TRUE(s.ineffective.empty());

    ASSERT_EQ(s.waterSurfaces.size(), 2u);
    const auto& natural = s.waterSurfaces[0];
    const auto& floodway = s.waterSurfaces[1];
    EXPECT_EQ(natural.profile, "PF 1");
    EXPECT_FALSE(natural.floodway);
    EXPECT_FLOAT_EQ(natural.elevation, 54.54f);  // "W.S. Elev 54.54" of PF 1
    EXPECT_EQ(floodway.profile, "FW");
    EXPECT_EQ(floodway.profileNumber, 4);
    EXPECT_TRUE(floodway.floodway);
    EXPECT_FLOAT_EQ(floodway.elevation, 56.67f);  // of FW
    EXPECT_TRUE(wetsTheGround(s, natural));
    EXPECT_TRUE(wetsTheGround(s, floodway));
    for (const auto& span : floodway.wetted) {
        EXPECT_GE(span.low, 226.72f - 1e-3);
        EXPECT_LE(span.high, 504.69f + 1e-3);
    }
    // The axes hold the ground and the highest water surface with a margin.
    EXPECT_LT(s.stationAxis.low, 0.0);
    EXPECT_GT(s.stationAxis.high, 693.66);
    EXPECT_LT(s.elevationAxis.low, 50.35);
    EXPECT_GT(s.elevationAxis.high, 65.62);
}

TEST_F(FindingsOfTheExample, PlotsShowLeveesIneffectiveAreasAndBothSidesOfAStructure) {
    const SectionSide levees = plotAt(1000.0f, "Upper").sides.at(0);  // "Levee=-1,230.50,60.00,-1,911.02,60.00"
    ASSERT_TRUE(levees.leftLevee && levees.rightLevee);
    EXPECT_FLOAT_EQ(levees.leftLevee->station, 230.5f);
    EXPECT_FLOAT_EQ(levees.leftLevee->elevation, 60.0f);
    EXPECT_FLOAT_EQ(levees.rightLevee->station, 911.02f);

    // "#XS Ineff= 2": 0 to 359.73 and 536.39 to the last ground point, both at 59.22.
    const SectionSide ineffective = plotAt(1100.0f, "Upper").sides.at(0);
    ASSERT_EQ(ineffective.ineffective.size(), 2u);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].left, 0.0f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].right, 359.73f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].elevation, 59.22f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[1].left, 536.39f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[1].right, 877.32f);

    // The bridge at 1050: its upstream and downstream sections. The report's structure output
    // gives no water surface for them: each shows those of its bounding section, Section 3
    // (RS 1100) upstream and Section 2 (RS 1000) downstream.
    const LocationPlot bridge = plotAt(1050.0f, "Upper", "Bridge");
    ASSERT_EQ(bridge.sides.size(), 2u);
    EXPECT_EQ(bridge.title, "Alder Creek, Upper, RS 1050, Bridge: NT TL 01");
    EXPECT_EQ(bridge.sides[0].caption, "RS 1050 Bridge-Up");
    EXPECT_EQ(bridge.sides[1].caption, "RS 1050 Bridge-Dn");
    EXPECT_FLOAT_EQ(bridge.sides[0].groundStations.high, 877.32f);
    EXPECT_FLOAT_EQ(bridge.sides[1].groundStations.high, 1141.52f);
    EXPECT_FLOAT_EQ(*bridge.sides[0].leftBank, 369.73f);
    EXPECT_FLOAT_EQ(*bridge.sides[1].leftBank, 471.98f);
    ASSERT_EQ(bridge.sides[0].waterSurfaces.size(), 2u);
    EXPECT_EQ(bridge.sides[0].waterSurfaces[0].source, "RS 1100");
    EXPECT_FLOAT_EQ(bridge.sides[0].waterSurfaces[0].elevation, 54.35f);  // PF 1 at 1100
    EXPECT_FLOAT_EQ(bridge.sides[0].waterSurfaces[1].elevation, 56.57f);  // FW at 1100
    ASSERT_EQ(bridge.sides[1].waterSurfaces.size(), 2u);
    EXPECT_EQ(bridge.sides[1].waterSurfaces[0].source, "RS 1000");
    EXPECT_FLOAT_EQ(bridge.sides[1].waterSurfaces[0].elevation, 54.7f);  // PF 1 at 1000
    for (const SectionSide& side : bridge.sides)
        for (const auto& ws : side.waterSurfaces) EXPECT_TRUE(wetsTheGround(side, ws)) << side.caption;
    // Each side its own encroachments (the results' row of that side).
    ASSERT_TRUE(bridge.sides[1].encroachmentLeft);
    EXPECT_FLOAT_EQ(*bridge.sides[1].encroachmentLeft, 289.73f);
    // The deck from the road table: top of road 66.22 at the ends and 65.22 over the opening,
    // whose low chord is 62.22 between 369.73 and 526.39; elsewhere it stands on the ground.
    const auto& deck = bridge.sides[0].deck;
    ASSERT_EQ(deck.size(), 6u);
    EXPECT_FLOAT_EQ(deck[0].top, 66.22f);
    EXPECT_FALSE(deck[0].lowChord);
    EXPECT_FLOAT_EQ(deck[2].station, 369.73f);
    EXPECT_TRUE(deck[2].lowChord);
    EXPECT_FLOAT_EQ(deck[2].bottom, 62.22f);
    EXPECT_TRUE(deck[3].lowChord);
    EXPECT_FALSE(deck[4].lowChord);
    for (const auto& d : deck) EXPECT_LE(d.bottom, d.top);
    // The abutments computed for the natural profile, upstream and downstream.
    ASSERT_EQ(bridge.sides[0].abutments.size(), 2u);
    EXPECT_NEAR(bridge.sides[0].abutments[0], 368.45, 0.01);
    EXPECT_NEAR(bridge.sides[0].abutments[1], 527.68, 0.01);
    ASSERT_EQ(bridge.sides[1].abutments.size(), 2u);
    EXPECT_NEAR(bridge.sides[1].abutments[1], 608.92, 0.01);
    // A label with a side names that side alone.
    const LocationPlot down = plotAt(1050.0f, "Upper", "Bridge-Dn");
    ASSERT_EQ(down.sides.size(), 1u);
    EXPECT_EQ(down.sides[0].caption, "RS 1050 Bridge-Dn");
    EXPECT_EQ(down.location.structure, "Bridge-Dn");
    // A plain section named with a structure is plotted, and titled, as the plain section.
    const LocationPlot plain = plotAt(1100.0f, "Upper", "Bridge");
    ASSERT_EQ(plain.sides.size(), 1u);
    EXPECT_EQ(plain.location.structure, "");
    EXPECT_EQ(plain.title, "Alder Creek, Upper, RS 1100: NT TL 01");

    // The locations of the example's findings: ten sections and the bridge.
    const auto locations = plots::findingLocations(results);
    ASSERT_EQ(locations.size(), 11u);
    EXPECT_EQ(locations.back().structure, "Bridge");
    EXPECT_EQ(locations.back().codes, std::vector<std::string>{"NT RS 02"});
    EXPECT_EQ(plots::plotBaseName(locations.back()), "Alder_Creek-Upper-RS_1050-Bridge");
}

}  // namespace
}  // namespace hydrovet::findings
