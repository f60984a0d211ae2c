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
    ASSERT_EQ(e.findings.size(), 4u);  // NT RC 01 at RS 800, NT TL 01 at RS 1000, two NT RS 02 at 1350
    const QJsonDocument document = QJsonDocument::fromJson(toJsonBytes(e));
    test::JsonSchemaCheck check(fs::path(HYDROVET_SOURCE_DIR) / "docs" / "findings-schema.json");
    EXPECT_EQ(check.errors(document.object()), std::vector<std::string>{});

    EXPECT_EQ(e.findings.front().code, "NT RC 01");
    EXPECT_EQ(e.findings.front().reach, "Lower");
    EXPECT_EQ(e.findings.front().section, std::nullopt);
    const ExportedFinding& transition = e.findings[1];
    EXPECT_EQ(transition.code, "NT TL 01");
    EXPECT_EQ(transition.river, "Alder Creek");
    EXPECT_EQ(transition.reach, "Upper");
    EXPECT_EQ(transition.stationText, "1000");
    EXPECT_EQ(transition.section, 2);
    EXPECT_EQ(transition.profiles, (std::vector<std::string>{"100yr", "FW"}));
    // The lines are those of the report, from the line the finding names.
    const auto report = test::readLines(project / "creek.nt");
    for (const ExportedFinding& finding : e.findings) {
        ASSERT_GE(report.size(), static_cast<std::size_t>(finding.reportLine) + finding.lines.size());
        for (std::size_t i = 0; i < finding.lines.size(); ++i)
            EXPECT_EQ(finding.lines[i], report[static_cast<std::size_t>(finding.reportLine) - 1 + i]);
    }
    EXPECT_EQ(e.findings.back().code, "NT RS 02");
    EXPECT_EQ(e.findings.back().structure, "Bridge");
    EXPECT_EQ(e.header.naturalProfile->name, "#100yr");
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
    const LocationPlot plot = plotAt(1500.0f, "Upper");
    EXPECT_EQ(plot.title, "Alder Creek, Upper, RS 1500: NT TL 01");
    EXPECT_EQ(plot.unit, "ft");
    ASSERT_EQ(plot.sides.size(), 1u);
    const SectionSide& s = plot.sides[0];
    EXPECT_EQ(s.caption, "RS 1500");
    ASSERT_EQ(s.ground.size(), 281u);  // "Station Elevation Data num= 281"
    EXPECT_FLOAT_EQ(s.ground.front().station, 0.0f);
    EXPECT_FLOAT_EQ(s.ground.front().elevation, 59.13f);
    EXPECT_FLOAT_EQ(s.groundStations.low, 0.0f);
    EXPECT_FLOAT_EQ(s.groundStations.high, 877.32f);
    EXPECT_FLOAT_EQ(s.groundElevations.low, 50.36f);  // "Min Ch El 50.36"
    EXPECT_FLOAT_EQ(s.groundElevations.high, 60.02f);
    ASSERT_TRUE(s.leftBank && s.rightBank);
    EXPECT_FLOAT_EQ(*s.leftBank, 369.73f);
    EXPECT_FLOAT_EQ(*s.rightBank, 526.39f);
    ASSERT_TRUE(s.encroachmentLeft && s.encroachmentRight);  // "Enc Sta L/R" of profile FW
    EXPECT_FLOAT_EQ(*s.encroachmentLeft, 304.85f);
    EXPECT_FLOAT_EQ(*s.encroachmentRight, 587.87f);
    EXPECT_FALSE(s.leftLevee || s.rightLevee);
    EXPECT_TRUE(s.ineffective.empty());

    ASSERT_EQ(s.waterSurfaces.size(), 2u);
    const auto& natural = s.waterSurfaces[0];
    const auto& floodway = s.waterSurfaces[1];
    EXPECT_EQ(natural.profile, "100yr");
    EXPECT_FALSE(natural.floodway);
    EXPECT_FLOAT_EQ(natural.elevation, 56.24f);  // "W.S. Elev 56.24" of 100yr
    EXPECT_EQ(floodway.profile, "FW");
    EXPECT_EQ(floodway.profileNumber, 4);
    EXPECT_TRUE(floodway.floodway);
    EXPECT_FLOAT_EQ(floodway.elevation, 56.88f);  // of FW
    EXPECT_TRUE(wetsTheGround(s, natural));
    EXPECT_TRUE(wetsTheGround(s, floodway));
    for (const auto& span : floodway.wetted) {
        EXPECT_GE(span.low, 304.85f - 1e-3);
        EXPECT_LE(span.high, 587.87f + 1e-3);
    }
    // The axes hold the ground and the highest water surface with a margin.
    EXPECT_LT(s.stationAxis.low, 0.0);
    EXPECT_GT(s.stationAxis.high, 877.32);
    EXPECT_LT(s.elevationAxis.low, 50.36);
    EXPECT_GT(s.elevationAxis.high, 60.02);
}

TEST_F(FindingsOfTheExample, PlotsShowLeveesIneffectiveAreasAndBothSidesOfAStructure) {
    const SectionSide levees = plotAt(700.0f, "Lower").sides.at(0);  // "Levee=-1,238.66,57.01,-1,886.46,57.01"
    ASSERT_TRUE(levees.leftLevee && levees.rightLevee);
    EXPECT_FLOAT_EQ(levees.leftLevee->station, 238.66f);
    EXPECT_FLOAT_EQ(levees.leftLevee->elevation, 57.01f);
    EXPECT_FLOAT_EQ(levees.rightLevee->station, 886.46f);

    // "#XS Ineff= 2" of RS 1400: 0 to 461.98 and 701.50 to the last ground point, both at 59.84.
    const SectionSide ineffective = plotAt(1400.0f, "Upper").sides.at(0);
    ASSERT_EQ(ineffective.ineffective.size(), 2u);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].left, 0.0f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].right, 461.98f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[0].elevation, 59.84f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[1].left, 701.5f);
    EXPECT_FLOAT_EQ(ineffective.ineffective[1].right, 1141.52f);

    // The bridge at 1350: its upstream and downstream sections (those of RS 1400 and 1300, of
    // one shape). The report's structure output gives no water surface for them: each shows
    // those of its bounding section, Section 3 (RS 1400) upstream and Section 2 (RS 1300)
    // downstream.
    const LocationPlot bridge = plotAt(1350.0f, "Upper", "Bridge");
    ASSERT_EQ(bridge.sides.size(), 2u);
    EXPECT_EQ(bridge.title, "Alder Creek, Upper, RS 1350, Bridge: NT TL 01");
    EXPECT_EQ(bridge.sides[0].caption, "RS 1350 Bridge-Up");
    EXPECT_EQ(bridge.sides[1].caption, "RS 1350 Bridge-Dn");
    EXPECT_FLOAT_EQ(bridge.sides[0].groundStations.high, 1141.52f);
    EXPECT_FLOAT_EQ(bridge.sides[1].groundStations.high, 1141.52f);
    EXPECT_FLOAT_EQ(*bridge.sides[0].leftBank, 471.98f);
    EXPECT_FLOAT_EQ(*bridge.sides[1].leftBank, 471.98f);
    EXPECT_FLOAT_EQ(bridge.sides[0].groundElevations.low, 50.84f);  // "Min Ch El" of RS 1400
    EXPECT_FLOAT_EQ(bridge.sides[1].groundElevations.low, 50.79f);  // and of RS 1300
    ASSERT_EQ(bridge.sides[0].waterSurfaces.size(), 2u);
    EXPECT_EQ(bridge.sides[0].waterSurfaces[0].source, "RS 1400");
    EXPECT_FLOAT_EQ(bridge.sides[0].waterSurfaces[0].elevation, 56.58f);  // 100yr at 1400
    EXPECT_FLOAT_EQ(bridge.sides[0].waterSurfaces[1].elevation, 57.36f);  // FW at 1400
    ASSERT_EQ(bridge.sides[1].waterSurfaces.size(), 2u);
    EXPECT_EQ(bridge.sides[1].waterSurfaces[0].source, "RS 1300");
    EXPECT_FLOAT_EQ(bridge.sides[1].waterSurfaces[0].elevation, 56.54f);  // 100yr at 1300
    for (const SectionSide& side : bridge.sides)
        for (const auto& ws : side.waterSurfaces) EXPECT_TRUE(wetsTheGround(side, ws)) << side.caption;
    // Each side its own encroachments (the results' row of that side): those of the bridge's
    // "FW" rows, which hold the outer stations of RS 1400 and 1300.
    ASSERT_TRUE(bridge.sides[1].encroachmentLeft);
    EXPECT_FLOAT_EQ(*bridge.sides[1].encroachmentLeft, 365.82f);
    // The deck from the road table: top of road 66.84 at the ends and 65.84 over the opening,
    // whose low chord is 62.84 between 471.98 and 691.50; elsewhere it stands on the ground.
    const auto& deck = bridge.sides[0].deck;
    ASSERT_EQ(deck.size(), 6u);
    EXPECT_FLOAT_EQ(deck[0].top, 66.84f);
    EXPECT_FALSE(deck[0].lowChord);
    EXPECT_FLOAT_EQ(deck[2].station, 471.98f);
    EXPECT_TRUE(deck[2].lowChord);
    EXPECT_FLOAT_EQ(deck[2].bottom, 62.84f);
    EXPECT_TRUE(deck[3].lowChord);
    EXPECT_FALSE(deck[4].lowChord);
    for (const auto& d : deck) EXPECT_LE(d.bottom, d.top);
    // The abutments computed for the natural profile, upstream and downstream.
    ASSERT_EQ(bridge.sides[0].abutments.size(), 2u);
    EXPECT_NEAR(bridge.sides[0].abutments[0], 469.61, 0.01);
    EXPECT_NEAR(bridge.sides[0].abutments[1], 693.87, 0.01);
    ASSERT_EQ(bridge.sides[1].abutments.size(), 2u);
    EXPECT_NEAR(bridge.sides[1].abutments[1], 693.88, 0.01);
    // A label with a side names that side alone.
    const LocationPlot down = plotAt(1350.0f, "Upper", "Bridge-Dn");
    ASSERT_EQ(down.sides.size(), 1u);
    EXPECT_EQ(down.sides[0].caption, "RS 1350 Bridge-Dn");
    EXPECT_EQ(down.location.structure, "Bridge-Dn");
    // A plain section named with a structure is plotted, and titled, as the plain section.
    const LocationPlot plain = plotAt(1400.0f, "Upper", "Bridge");
    ASSERT_EQ(plain.sides.size(), 1u);
    EXPECT_EQ(plain.location.structure, "");
    EXPECT_EQ(plain.title, "Alder Creek, Upper, RS 1400: NT TL 01");

    // The locations of the example's findings: RS 800 of Lower, RS 1000 of Upper (Section 2 of
    // the culvert, a plain section's plot) and the bridge.
    const auto locations = plots::findingLocations(results);
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].codes, std::vector<std::string>{"NT RC 01"});
    EXPECT_EQ(plots::plotBaseName(locations[0]), "Alder_Creek-Lower-RS_800");
    EXPECT_EQ(locations[1].structure, "");
    EXPECT_EQ(locations[1].codes, std::vector<std::string>{"NT TL 01"});
    EXPECT_EQ(plots::plotBaseName(locations[1]), "Alder_Creek-Upper-RS_1000");
    EXPECT_EQ(locations.back().structure, "Bridge");
    EXPECT_EQ(locations.back().codes, std::vector<std::string>{"NT RS 02"});
    EXPECT_EQ(plots::plotBaseName(locations.back()), "Alder_Creek-Upper-RS_1350-Bridge");
}

}  // namespace
}  // namespace hydrovet::findings
