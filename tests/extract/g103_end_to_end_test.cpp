// The real project G103-00-00LH (HEC-RAS 3.0.1, older report layout, English units, two
// profiles "#100yr" and "#FW", a floodway plan, two bridges) read by getOldReportData: every
// cross-section output block of the report is one plain cs row whose values are the block's text,
// every bridge output block a bridge row with the block's values and two cs rows, and cs pairs
// with the profile output table (hydrovet) row for row.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/old_report_reader.h"
#include "extract/report/report_text.h"
#include "hecras/version.h"
#include "platform/ui.h"
#include "support/test_support.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;
using common::field;
using common::startsWith;
using common::trim;

// One cross-section output block as the report prints it, read here independently of the
// reader: the value of column 1 and of the three overbank/channel columns of each line, taken
// between the "*" separators.
struct PrintedBlock {
    std::string river, reach;
    float station = 0;
    std::string profile;
    std::vector<std::array<float, 4>> values;  // the fifteen value lines
};

float cellValue(const std::vector<std::string>& cells, std::size_t k)
{
    return k < cells.size() ? common::readSingle(trim(cells[k])) : 0.0f;
}

std::vector<PrintedBlock> printedCrossSectionOutputs(const std::vector<std::string>& lines)
{
    std::vector<PrintedBlock> blocks;
    std::string river, reach;
    float station = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find("RIVER: ") == 23 && n + 1 < lines.size()) {
            river = trim(line.substr(30));
            reach = trim(field(lines[n + 1], 7, 20));
            station = common::readSingle(lines[n + 1].substr(lines[n + 1].find("RS:") + 3));
        }
        if (!startsWith(line, "CROSS SECTION OUTPUT    Profile "))
            continue;
        PrintedBlock block{river, reach, station, trim(line.substr(32)), {}};
        for (std::size_t k = n + 2; k < n + 17; ++k) {
            const auto cells = splitStars(lines[k]);  // "", label, value, label, left, channel, right, ""
            block.values.push_back({cellValue(cells, 2), cellValue(cells, 4), cellValue(cells, 5), cellValue(cells, 6)});
        }
        blocks.push_back(block);
    }
    return blocks;
}

// One bridge output block as printed: column 1 and the two "Inside BR" columns of its 17 lines.
struct PrintedBridge {
    float station = 0;
    std::string profile;
    std::string name;
    std::vector<std::array<std::string, 3>> cells;
};

std::vector<PrintedBridge> printedBridgeOutputs(const std::vector<std::string>& lines)
{
    std::vector<PrintedBridge> blocks;
    float station = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (startsWith(lines[n], "REACH: "))
            station = common::readSingle(lines[n].substr(lines[n].find("RS:") + 3));
        if (!startsWith(lines[n], "BRIDGE OUTPUT    Profile "))
            continue;
        PrintedBridge block{station, trim(lines[n].substr(25)), trim(lines[n + 1].substr(lines[n + 1].find(':') + 1)), {}};
        for (std::size_t k = n + 3; k < n + 20; ++k) {
            const auto cells = splitStars(lines[k]);  // "", label, value, label, up, down, ""
            block.cells.push_back({trim(cells.at(2)), trim(cells.at(4)), trim(cells.at(5))});
        }
        blocks.push_back(block);
    }
    return blocks;
}

class G103EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::sharedDir() / "hecras" / "G103-00-00LH";
        if (!fs::exists(dir / "G103-00-00LH.rep"))
            GTEST_SKIP() << "real HEC-RAS files are absent (" << dir.string() << ")";
        test::copySupportFiles(app.path());
        state.appDir = app.path();
        state.planFile = (dir / "G103-00-00LH.p02").string();
        report = (dir / "G103-00-00LH.rep").string();
    }
    fs::path dir;
    test::TempDir app;
    app::WorkingState state;
    platform::RecordingUi ui;
    std::string report;
};

TEST_F(G103EndToEnd, EveryOutputBlockOfTheReportIsReadWithItsValues)
{
    const std::string version = hecras::getHecRasVersion(state, report);
    EXPECT_EQ(version, "3.0.1");
    EXPECT_EQ(hecras::reportLayoutForVersion(version), hecras::ReportLayout::Older);

    std::string failure;
    EXPECT_EQ(getOldReportData(state, ui, report, &failure), 0) << failure;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.profileCount, 2);
    EXPECT_EQ(state.profileEncroached, (std::vector<bool>{false, true}));
    EXPECT_EQ(state.unitSystem, 1);
    EXPECT_EQ(state.hecRasMajorVersion, "3");
    EXPECT_EQ(state.profileNames, (std::vector<std::string>{"#100yr", "#FW"}));
    EXPECT_EQ(state.facts.structureCount, 2);
    EXPECT_EQ(state.facts.flowRegime, "Subcritical Flow");
    EXPECT_EQ(state.facts.equalConveyance, "True");
    EXPECT_EQ(state.facts.frictionSlopeMethod, "AVERAGE CONVEYANCE");

    const auto lines = test::readLines(report);
    const auto printed = printedCrossSectionOutputs(lines);
    ASSERT_EQ(printed.size(), 48u);

    auto db = checkdb::Database::open(state.checkDatabasePath());
    auto rows = db.prepare(
        "SELECT river_id, reach_id, rs, profNo, [eg El], [vel head], wSel, [crit ws], [q Total], [q lob], [q chl], "
        "[q rob], topWid, [Max chl dpth], [hydro dpth lob], [hydro dpth chl], [hydro dpth rob], [Conv total], "
        "[min chl el] FROM cs WHERE struc = ' ' ORDER BY seq");
    std::size_t k = 0;
    while (rows.step()) {
        ASSERT_LT(k, printed.size());
        const auto row = rows.row();
        const PrintedBlock& b = printed[k];
        SCOPED_TRACE("cross-section output " + std::to_string(k + 1) + " at " + common::singleText(b.station) + " " +
                     b.profile);
        EXPECT_EQ(row.text("river_id"), b.river);
        EXPECT_EQ(row.text("reach_id"), b.reach);
        EXPECT_EQ(row.getSingle("rs"), std::optional<float>(b.station));
        EXPECT_EQ(row.integer("profNo"), b.profile == "#100yr" ? 1 : 2);
        const auto& v = b.values;
        const std::pair<const char*, float> expected[] = {
            {"eg El", v[0][0]},          {"vel head", v[1][0]},       {"wSel", v[2][0]},
            {"crit ws", v[3][0]},        {"q Total", v[5][0]},        {"q lob", v[5][1]},
            {"q chl", v[5][2]},          {"q rob", v[5][3]},          {"topWid", v[6][0]},
            {"Max chl dpth", v[8][0]},   {"hydro dpth lob", v[8][1]}, {"hydro dpth chl", v[8][2]},
            {"hydro dpth rob", v[8][3]}, {"Conv total", v[9][0]},     {"min chl el", v[11][0]},
        };
        for (const auto& [name, value] : expected)
            EXPECT_EQ(row.getSingle(name), std::optional<float>(value)) << name;
        ++k;
    }
    EXPECT_EQ(k, 48u);

    // Spot checks against the report's text (lines 217-233 and the last block).
    auto first = db.prepare("SELECT [q Total], [q chl], [Conv total], [crit ws] FROM cs ORDER BY seq LIMIT 1");
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.row().single("q Total"), 121724.0f);
    EXPECT_EQ(first.row().single("q chl"), 121244.9f);
    EXPECT_EQ(first.row().single("Conv total"), 21284320.0f);
    EXPECT_EQ(first.row().getSingle("crit ws"), std::optional<float>(0.0f));  // printed blank

    // Two cs rows per bridge output block, upstream first, in report order between the plain rows.
    std::vector<std::string> structureRows;
    auto bridgeCs = db.prepare("SELECT rs, struc, profNo, wSel, [eg El], seq FROM cs WHERE struc <> ' ' ORDER BY seq");
    while (bridgeCs.step()) {
        const auto row = bridgeCs.row();
        structureRows.push_back(common::singleText(row.single("rs")) + "|" + row.text("struc") + "|" +
                                std::to_string(row.integer("profNo")) + "|" + common::singleText(row.single("wSel")) +
                                "|" + common::singleText(row.single("eg El")) + "|" +
                                std::to_string(row.integer("seq")));
    }
    EXPECT_EQ(structureRows,
              (std::vector<std::string>{"43243|Bridge #1-Up|1|0|0|11", "43243|Bridge #1-Dn|1|0|0|12",
                                        "43243|Bridge #1-Up|2|0|0|13", "43243|Bridge #1-Dn|2|0|0|14",
                                        "31684|Bridge #1-Up|1|0|0|27", "31684|Bridge #1-Dn|1|0|0|28",
                                        "31684|Bridge #1-Up|2|0|0|29", "31684|Bridge #1-Dn|2|0|0|30"}));
    EXPECT_EQ(db.rowCount("cs"), 56);

    // cs and hydrovet pair: every cs row has its table row at the same location, side and profile.
    EXPECT_EQ(db.rowCount("hydrovet"), 56);
    auto paired = db.prepare(
        "SELECT COUNT(*) AS n FROM cs c INNER JOIN hydrovet h ON c.river_id = h.river_id AND c.reach_id = h.reach_id "
        "AND c.rs = h.rs AND c.struc = h.struc AND c.profNo = h.profNo");
    ASSERT_TRUE(paired.step());
    EXPECT_EQ(paired.row().integer("n"), 56);

    // The summary of contraction and expansion coefficients: one row per location, its station
    // read whole from columns 19-30 (the older layout prints it there, right-aligned).
    std::vector<float> stations;
    for (const auto& line : lines)
        if (startsWith(line, "REACH: "))
            stations.push_back(common::readSingle(line.substr(line.find("RS:") + 3)));
    ASSERT_EQ(stations.size(), 26u);
    auto summary = db.prepare("SELECT rs, struc, cntr, exp FROM expcntr ORDER BY rowid");
    std::size_t s = 0;
    while (summary.step()) {
        ASSERT_LT(s, stations.size());
        const auto row = summary.row();
        EXPECT_EQ(row.single("rs"), stations[s]) << "summary row " << s + 1;
        if (row.isNull("struc")) {
            EXPECT_GT(row.single("cntr"), 0.0f);
            EXPECT_GT(row.single("exp"), 0.0f);
        } else {
            EXPECT_EQ(row.text("struc"), "Bridge   *");
        }
        ++s;
    }
    EXPECT_EQ(s, 26u);

    // Each bridge output block is a bridge row with the block's values ("Opening : Single BR" of a
    // version 3 report is "Bridge #1").
    const auto bridges = printedBridgeOutputs(lines);
    ASSERT_EQ(bridges.size(), 4u);
    auto bridgeRows = db.prepare("SELECT * FROM bridge ORDER BY rowid");
    std::size_t b = 0;
    // (field, line 1-17, column 0-2) of the block.
    const std::tuple<const char*, int, int> fields[] = {
        {"egUS", 1, 0},          {"wsUS", 2, 0},           {"qTotal", 3, 0},         {"qBridge", 4, 0},
        {"MinTopRd", 10, 0},     {"minElPrs", 11, 0},      {"deltaEG", 12, 0},       {"deltaWS", 13, 0},
        {"brOpenArea", 14, 0},   {"brOpenVel", 15, 0},     {"egelev_up", 2, 1},      {"egelev_dn", 2, 2},
        {"wselev_up", 3, 1},     {"wselev_dn", 3, 2},      {"Critws_up", 4, 1},      {"maxchldpth_dn", 5, 2},
        {"flowarea_up", 7, 1},   {"froudechl_dn", 8, 2},   {"specifforce_up", 9, 1}, {"convTotal_up", 12, 1},
        {"convtotal_dn", 12, 2}, {"topwidth_up", 13, 1},   {"ceLoss_dn", 15, 2},     {"powertotal_dn", 17, 2},
    };
    while (bridgeRows.step()) {
        ASSERT_LT(b, bridges.size());
        const auto row = bridgeRows.row();
        const PrintedBridge& p = bridges[b];
        SCOPED_TRACE("bridge output " + std::to_string(b + 1));
        EXPECT_EQ(row.single("rs"), p.station);
        EXPECT_EQ(p.name, "Single BR");
        EXPECT_EQ(row.text("bridge Name"), "Bridge #1");
        EXPECT_EQ(row.integer("profNo"), p.profile == "#100yr" ? 1 : 2);
        EXPECT_EQ(row.text("brSelMthd"), p.cells[16][0]);
        for (const auto& [name, line, column] : fields)
            EXPECT_EQ(row.single(name), common::readSingle(p.cells[static_cast<std::size_t>(line - 1)][
                                            static_cast<std::size_t>(column)]))
                << name;
        ++b;
    }
    EXPECT_EQ(b, 4u);
}

}  // namespace
}  // namespace hydrovet::extract
