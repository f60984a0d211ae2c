// A real HEC-RAS 6.5 steady results file, FLODENCR.p01.hdf (plan p01 "Method 5 Encroachment": 12
// cross sections, 6 of them interpolated, one bridge, profiles PF#1 and PF#2 with method 5 on
// PF#2), beside a copy of the FLODENCR project whose current plan is set to p01 and which has no
// detailed report: the project is opened, its source chosen (the results file), and extracted.
// Every value stored for chosen sections is compared with the dataset's value read here
// independently through the HDF5 library; then the checks run and their reports are compared
// with golden files read line by line.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/data_source.h"
#include "app/project.h"
#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "common/text.h"
#include "extract/hdf/h5_file.h"
#include "extract/pipeline.h"
#include "platform/settings_store.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/gtest/project_run.h"
#include "support/test_support.h"

namespace hydrovet::extract::hdf {
namespace {

namespace fs = std::filesystem;
using test::messagesOf;

// Group of the per-section steady output datasets; each is read as rows of profiles by columns of
// sections, so element p * 12 + s is profile p at section s (PF#2 at section 3 is element 15).
constexpr const char* kResults = "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles/Cross Sections";

// Both paths sit under the shared test directory; SetUp skips every fixture test when either the
// project or the results file is absent there.
fs::path examples() { return test::sharedDir() / "hecras" / "hec-steady-examples"; }
fs::path resultsFile() { return test::sharedDir() / "hecras" / "hdf" / "FLODENCR.p01.hdf"; }

// ---- the datasets read independently: the HDF5 library directly, nothing of the reader ----

class RawFile {
public:
    // Opens the results file read-only; id_ is negative when the open fails, and the destructor
    // then closes nothing.
    explicit RawFile(const fs::path& path) : id_(H5Fopen(path.string().c_str(), H5F_ACC_RDONLY, H5P_DEFAULT)) {}
    ~RawFile() {
        if (id_ >= 0) H5Fclose(id_);
    }
    // Copying is deleted so the single file handle is closed exactly once.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // A float dataset whole, row-major, with its number of columns.
    std::vector<float> floats(const std::string& path, std::size_t* columns = nullptr) const {
        const hid_t d = H5Dopen2(id_, path.c_str(), H5P_DEFAULT);
        EXPECT_GE(d, 0) << path;
        const hid_t space = H5Dget_space(d);
        hsize_t dims[2] = {1, 1};
        const int rank = H5Sget_simple_extent_dims(space, dims, nullptr);
        std::vector<float> values(rank == 2 ? dims[0] * dims[1] : dims[0]);
        H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
        if (columns) *columns = rank == 2 ? dims[1] : 1;
        H5Sclose(space);
        H5Dclose(d);
        return values;
    }
    // Sizes the buffer from the total point count, so any rank is read flat. The Info datasets
    // read here are pairs (first row, row count) per section.
    std::vector<int> ints(const std::string& path) const {
        const hid_t d = H5Dopen2(id_, path.c_str(), H5P_DEFAULT);
        const hid_t space = H5Dget_space(d);
        std::vector<int> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        H5Dread(d, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
        H5Sclose(space);
        H5Dclose(d);
        return values;
    }
    // Reads the plan's "Gravity" attribute as a native float; the Froude check below uses it.
    float gravity() const {
        float value = 0;
        const hid_t a = H5Aopen_by_name(id_, "/Plan Data/Plan Parameters", "Gravity", H5P_DEFAULT, H5P_DEFAULT);
        H5Aread(a, H5T_NATIVE_FLOAT, &value);
        H5Aclose(a);
        return value;
    }
    // One float field of the geometry copy's section attributes.
    std::vector<float> attributeField(const char* name) const {
        const hid_t d = H5Dopen2(id_, "/Geometry/Cross Sections/Attributes", H5P_DEFAULT);
        const hid_t space = H5Dget_space(d);
        std::vector<float> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        // The memory type is a compound with a single float member named after the field. HDF5
        // matches compound members by name, so the read pulls just that field out of each record.
        const hid_t type = H5Tcreate(H5T_COMPOUND, sizeof(float));
        H5Tinsert(type, name, 0, H5T_NATIVE_FLOAT);
        H5Dread(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
        H5Tclose(type);
        H5Sclose(space);
        H5Dclose(d);
        return values;
    }

private:
    // HDF5 file identifier, negative if H5Fopen failed.
    hid_t id_;
};

// ---- the project copy ----

class FlodencrResults : public test::ProjectRun {
protected:
    // Skips instead of failing when the shared example files are not installed, so the suite still
    // runs without them.
    void SetUp() override {
        if (!fs::exists(resultsFile()) || !fs::exists(examples() / "FLODENCR.prj"))
            GTEST_SKIP() << "the FLODENCR project or its results file is not in " << test::sharedDir();
    }

    // The FLODENCR files of the examples (project, plans, geometry, flows) with the current plan
    // set to p01, and the results file beside them; no detailed report.
    void copyProject(bool withResults = true) {
        // The support files go into the fixture's application directory, and state.appDir points
        // there before the project is opened.
        test::copySupportFiles(app.path());
        state.appDir = app.path();
        // Copies every example file whose upper-cased name starts with "FLODENCR.", so the prefix
        // test ignores case.
        for (const auto& entry : fs::directory_iterator(examples())) {
            const std::string name = entry.path().filename().string();
            if (common::toUpper(name).rfind("FLODENCR.", 0) != 0) continue;
            const fs::path target = project / name;
            fs::copy_file(entry.path(), target);
            // Adds owner write permission to each copy, so later steps can rewrite, restamp or
            // remove copies of files that may be read-only at their source.
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
        }
        std::string prj = test::readFile(project / "FLODENCR.prj");
        // The example project names p04 as current; swapping those exact 16 characters makes p01
        // current, whose results file is the one under test. The ASSERT returns from copyProject
        // if the text is absent.
        const std::size_t at = prj.find("Current Plan=p04");
        ASSERT_NE(at, std::string::npos);
        prj.replace(at, 16, "Current Plan=p01");
        test::writeFile(project / "FLODENCR.prj", prj);
        // With false, only the text files are copied and no results file sits beside the project.
        if (withResults) {
            fs::copy_file(resultsFile(), project / "FLODENCR.p01.hdf");
            fs::permissions(project / "FLODENCR.p01.hdf", fs::perms::owner_write, fs::perm_options::add);
        }
    }

    // The settings store and project window live only for this call; the result says whether the
    // project opened.
    bool open() {
        platform::MemorySettingsStore settings;
        app::ProjectWindow projectWindow;
        app::ProjectContext context{ui, settings, projectWindow};
        return app::openChosenProject(state, context, (project / "FLODENCR.prj").string());
    }

    // Copies, opens, chooses the source (auto) and extracts; what was said is kept in
    // extractionMessages.
    bool extractFromResults() {
        // The order matters: copy, open, choose the source, then extract. Choosing needs the
        // opened project's plan file to find the results file beside it.
        copyProject();
        if (!open()) {
            ADD_FAILURE() << "the project did not open: " << messagesOf(ui);
            return false;
        }
        // Auto is expected to pick the results file, because copyProject writes no report.
        if (!app::chooseDataSource(state, ui, app::SourceChoice::Auto)) {
            ADD_FAILURE() << "no source: " << messagesOf(ui);
            return false;
        }
        EXPECT_EQ(state.dataSource, app::DataSource::Results);
        extract::dataExtract(state, ui);
        // Extraction messages are moved out and the UI list emptied, so later checks in a test see
        // only what their own calls say.
        extractionMessages = ui.messages;
        ui.messages.clear();
        // On failure each extraction message is reported as its own failure, since the UI list has
        // already been cleared.
        if (state.extractionFailed) {
            ADD_FAILURE() << "the extraction failed: ";
            for (const auto& m : extractionMessages) ADD_FAILURE() << m.text;
            return false;
        }
        return true;
    }

    // Opens the check database afresh on each call, at the path the state gives after extraction.
    checkdb::Database database() const { return checkdb::Database::open(state.checkDatabasePath()); }

    // Goldens are read from the source tree, not the build tree, under tests/extract/hdf/golden.
    std::vector<std::string> goldenLines(const std::string& name) const {
        return test::readLines(fs::path(HYDROVET_SOURCE_DIR) / "tests" / "extract" / "hdf" / "golden" / name);
    }
    // Reads the report the last check wrote into the project directory and requires CRLF on every
    // line before comparing.
    void expectHdfGolden(const std::string& reportName) {
        const std::string bytes = test::readFile(project / reportName);
        EXPECT_TRUE(test::everyLineEndsInCrLf(bytes)) << reportName;
        const auto actual = reportLines(bytes);
        const auto expected = goldenLines(reportName);
        EXPECT_FALSE(expected.empty()) << "the golden report " << reportName << " is missing";
        for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k)
            EXPECT_EQ(k < actual.size() ? actual[k] : "<missing>", k < expected.size() ? expected[k] : "<extra>")
                << reportName << " line " << k + 1;
    }
};

// Extraction from the results file alone, with no report written and not a single message.
TEST_F(FlodencrResults, ExtractsFromTheResultsFileAlone) {
    ASSERT_TRUE(extractFromResults());
    EXPECT_FALSE(fs::exists(project / "FLODENCR.rep"));
    EXPECT_TRUE(extractionMessages.empty()) << messagesOf(ui);
    EXPECT_EQ(state.dataSourceFile, (project / "FLODENCR.p01.hdf").string());
    EXPECT_EQ(state.profileCount, 2);
    // Profile names carry a leading "#", the way a report titles them, while the boundary
    // conditions below keep the bare names.
    EXPECT_EQ(state.profileNames, (std::vector<std::string>{"#PF#1", "#PF#2"}));  // as a report titles them
    EXPECT_EQ(state.profileEncroached, (std::vector<bool>{false, true}));
    // Units 1 here goes with the "US Customary" units system that the results file declares.
    EXPECT_EQ(state.unitSystem, 1);
    EXPECT_EQ(state.hecRasMajorVersion, "6");

    const app::ReportFacts& facts = state.facts;
    EXPECT_EQ(facts.flowRegime, "Subcritical Flow");
    EXPECT_FLOAT_EQ(facts.wsTolerance, 0.01f);
    EXPECT_FLOAT_EQ(facts.criticalDepthTolerance, 0.01f);
    EXPECT_FLOAT_EQ(facts.maxIterations, 20.0f);
    EXPECT_FLOAT_EQ(facts.maxDifferenceTolerance, 0.3f);
    EXPECT_FLOAT_EQ(facts.flowToleranceFactor, 0.001f);
    EXPECT_EQ(facts.frictionSlopeMethod, "AVERAGE CONVEYANCE");
    EXPECT_EQ(facts.equalConveyance, "True");
    // One boundary condition per profile, both on the single reach, each with only a known
    // downstream water surface.
    ASSERT_EQ(facts.boundaryConditions.size(), 2u);
    EXPECT_EQ(facts.boundaryConditions[0].stream, "Beaver Creek,Kentwood");
    EXPECT_EQ(facts.boundaryConditions[0].profile, "PF#1");
    EXPECT_EQ(facts.boundaryConditions[0].upstream, "");
    EXPECT_EQ(facts.boundaryConditions[0].downstream, "Known WS = 211.8");
    EXPECT_EQ(facts.boundaryConditions[1].profile, "PF#2");
    EXPECT_EQ(facts.boundaryConditions[1].downstream, "Known WS = 212.8");
    EXPECT_EQ(facts.structureCount, 1);
    // The bridge is counted as a structure but has no output of its own, so it is listed among the
    // structures without output at RS 5.4.
    ASSERT_EQ(facts.structuresWithoutOutput.size(), 1u);
    EXPECT_EQ(facts.structuresWithoutOutput[0].kind, "Bridge");
    EXPECT_FLOAT_EQ(facts.structuresWithoutOutput[0].station, 5.4f);
    std::vector<float> interpolated;
    for (const auto& s : facts.interpolatedSections) interpolated.push_back(s.station);
    EXPECT_EQ(interpolated, (std::vector<float>{5.875f, 5.685f, 5.49f, 5.24f, 5.065f}));
    EXPECT_TRUE(facts.unknownFacts.empty());

    // cs and hydrovet hold one row per section and profile: 12 sections times 2 profiles gives 24.
    checkdb::Database db = database();
    EXPECT_EQ(db.rowCount("cs"), 24);
    EXPECT_EQ(db.rowCount("hydrovet"), 24);
    // The bridge's two sides stood between RS 5.41 and 5.39 for the structure order, which
    // labels the sections around it; then they went again (no structure output to work on).
    EXPECT_EQ(db.rowCount("bankstatb"), 12);
    // The labels count down from 4 to 1 through the sections around the bridge, two above (5.49,
    // 5.41) and two below (5.39, 5.24), in row order.
    EXPECT_EQ(db.rowCount("tmp"), 12);
    std::vector<std::pair<float, int>> labelled;
    auto order = db.prepare("SELECT rs, Secno_1 FROM tmp WHERE Secno_1 IS NOT NULL ORDER BY rowid");
    while (order.step()) labelled.push_back({order.row().single("rs"), static_cast<int>(order.row().integer("Secno_1"))});
    EXPECT_EQ(labelled, (std::vector<std::pair<float, int>>{{5.49f, 4}, {5.41f, 3}, {5.39f, 2}, {5.24f, 1}}));
    // No bridge rows, because the bridge has no output to tabulate.
    EXPECT_EQ(db.rowCount("bridge"), 0);
    // Method 5 at every node of the plan (13 with the bridge's), for PF#2.
    EXPECT_EQ(db.rowCount("encr"), 13);
    // The count is compared with the full row count of 13, so every encr row must be method 5 on
    // PF#2 with the target values 1.0 and 1.2.
    auto st = db.prepare("SELECT COUNT(*) AS n FROM encr WHERE method = 5 AND value1 = ? AND value2 = ? AND profNo = 2");
    st.bindAll({1.0f, 1.2f});
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.row().integer("n"), 13);
}

// Every value stored for two sections (one interpolated, one bounding the bridge) equals the
// results file's own value, or the derivation from its values.
TEST_F(FlodencrResults, StoredValuesEqualTheDatasets) {
    // The database values are compared with values read here straight from the file through
    // RawFile, with exact float equality wherever a value is copied unchanged.
    ASSERT_TRUE(extractFromResults());
    RawFile raw(resultsFile());
    const std::string add = std::string(kResults) + "/Additional Variables/";
    std::size_t sections = 0;
    const auto ws = raw.floats(std::string(kResults) + "/Water Surface", &sections);
    // The Water Surface dataset must have 12 columns, one per section, which the indexing i = p *
    // 12 + s relies on.
    ASSERT_EQ(sections, 12u);
    const auto eg = raw.floats(std::string(kResults) + "/Energy Grade");
    const auto q = raw.floats(std::string(kResults) + "/Flow");
    const auto qLob = raw.floats(add + "Flow Left OB");
    const auto qChl = raw.floats(add + "Flow Channel");
    const auto qRob = raw.floats(add + "Flow Right OB");
    const auto crit = raw.floats(add + "Critical Water Surface");
    const auto dLob = raw.floats(add + "Hydraulic Depth Left OB");
    const auto dChl = raw.floats(add + "Hydraulic Depth Channel");
    const auto dRob = raw.floats(add + "Hydraulic Depth Right OB");
    const auto conv = raw.floats(add + "Conveyance Total");
    const auto topActive = raw.floats(add + "Top Width Total");
    const auto topAll = raw.floats(add + "Top Width Total including Ineffective");
    const auto velocity = raw.floats(add + "Velocity Channel");
    const auto encLeft = raw.floats(add + "Encroachment Station Left");
    const auto encRight = raw.floats(add + "Encroachment Station Right");
    // Lengths, banks and coefficients come from the geometry copy's attribute records, one per
    // section, indexed by s alone.
    const auto lenLeft = raw.attributeField("Len Left");
    const auto lenChannel = raw.attributeField("Len Channel");
    const auto lenRight = raw.attributeField("Len Right");
    const auto leftBank = raw.attributeField("Left Bank");
    const auto rightBank = raw.attributeField("Right Bank");
    const auto contr = raw.attributeField("Contr");
    const auto expan = raw.attributeField("Expan");
    // Ground and Manning's n values are flat (station, value) pairs; the Info pairs give each
    // section's first pair and pair count.
    const auto groundInfo = raw.ints("/Geometry/Cross Sections/Station Elevation Info");
    const auto ground = raw.floats("/Geometry/Cross Sections/Station Elevation Values");
    const auto nInfo = raw.ints("/Geometry/Cross Sections/Manning's n Info");
    const auto n = raw.floats("/Geometry/Cross Sections/Manning's n Values");
    const float g = raw.gravity();  // "Gravity" of /Plan Data/Plan Parameters

    checkdb::Database db = database();
    // Section index 3 is interpolated and index 7 lies below the bridge; each section is checked
    // under both profiles.
    for (const std::size_t s : {3u, 7u}) {  // RS 5.685* (interpolated), RS 5.39 (below the bridge)
        // Minimum channel elevation: the lowest ground elevation among the section's points whose
        // station lies between the banks, both ends included. The 1e9 start is replaced by the
        // first such point.
        float minChEl = 1e9f;
        for (int k = groundInfo[2 * s]; k < groundInfo[2 * s] + groundInfo[2 * s + 1]; ++k)
            if (ground[2 * k] >= leftBank[s] && ground[2 * k] <= rightBank[s]) minChEl = std::min(minChEl, ground[2 * k + 1]);

        for (std::size_t p = 0; p < 2; ++p) {
            // Profile p at section s is element p * 12 + s of a results dataset and database row
            // seq s * 2 + p + 1. Section 3 under PF#2 is element 15 and seq 8.
            const std::size_t i = p * 12 + s;
            const long seq = static_cast<long>(s * 2 + p + 1);
            const std::string where = "section " + std::to_string(s) + " profile " + std::to_string(p + 1);
            auto cs = db.prepare("SELECT * FROM cs WHERE seq = ?");
            cs.bindAll({seq});
            ASSERT_TRUE(cs.step()) << where;
            const auto c = cs.row();
            EXPECT_EQ(c.text("river_id"), "Beaver Creek");
            EXPECT_EQ(c.text("reach_id"), "Kentwood");
            EXPECT_EQ(c.single("rs"), s == 3 ? 5.685f : 5.39f);
            EXPECT_EQ(c.integer("profNo"), static_cast<long>(p + 1));
            // Order is the 1-based section index along the reach.
            EXPECT_EQ(c.integer("Order"), static_cast<long>(s + 1));
            EXPECT_EQ(c.text("struc"), " ");
            EXPECT_EQ(c.single("eg El"), eg[i]) << where;
            EXPECT_EQ(c.single("wSel"), ws[i]) << where;
            // Velocity head is not a dataset: it is derived as energy grade minus water surface
            // and must equal that float difference exactly.
            EXPECT_EQ(c.single("vel head"), eg[i] - ws[i]) << where;
            EXPECT_EQ(c.single("crit ws"), crit[i]) << where;
            EXPECT_EQ(c.single("q Total"), q[i]) << where;
            EXPECT_EQ(c.single("q lob"), qLob[i]) << where;
            EXPECT_EQ(c.single("q chl"), qChl[i]) << where;
            EXPECT_EQ(c.single("q rob"), qRob[i]) << where;
            // cs topWid takes the top width that includes ineffective areas, while hydrovet
            // topwdthAct below takes the active total.
            EXPECT_EQ(c.single("topWid"), topAll[i]) << where;
            EXPECT_EQ(c.single("hydro dpth lob"), dLob[i]) << where;
            EXPECT_EQ(c.single("hydro dpth chl"), dChl[i]) << where;
            EXPECT_EQ(c.single("hydro dpth rob"), dRob[i]) << where;
            EXPECT_EQ(c.single("Conv total"), conv[i]) << where;
            // Maximum channel depth is the water surface less the minimum channel elevation found
            // above.
            EXPECT_EQ(c.single("min chl el"), minChEl) << where;
            EXPECT_EQ(c.single("Max chl dpth"), ws[i] - minChEl) << where;
            EXPECT_EQ(c.single("rlen lob"), lenLeft[s]) << where;
            EXPECT_EQ(c.single("rlen chl"), lenChannel[s]) << where;
            EXPECT_EQ(c.single("rlen rob"), lenRight[s]) << where;
            EXPECT_TRUE(c.isNull("opt_Levee_L")) << where;  // neither section has a levee
            EXPECT_EQ(c.text("opt_Block"), "");

            auto hv = db.prepare("SELECT * FROM hydrovet WHERE seq = ?");
            hv.bindAll({seq});
            ASSERT_TRUE(hv.step()) << where;
            const auto h = hv.row();
            EXPECT_EQ(h.text("struc"), "  ");
            EXPECT_EQ(h.integer("profNo"), static_cast<long>(p + 1));
            // The Froude number is derived in double, channel velocity over sqrt(g times channel
            // hydraulic depth), then narrowed to float. The stored value must equal exactly that
            // rounding.
            EXPECT_EQ(h.single("Froude"), static_cast<float>(velocity[i] / std::sqrt(static_cast<double>(g) * dChl[i])))
                << where;
            EXPECT_EQ(h.single("topwdthAct"), topActive[i]) << where;
            // The conveyance ratio stored here equals the total conveyance of the row itself.
            EXPECT_EQ(h.single("ConvRatio"), conv[i]) << where;
            // To 0.01, as HEC-RAS prints it.
            EXPECT_EQ(h.single("ProfDeltaWs"),
                      static_cast<float>(std::round((static_cast<double>(ws[i]) - ws[s]) * 100.0) / 100.0))
                << where;
            // PF#1 carries no encroachment, so its stations are stored as 0 rather than the
            // dataset's NaN.
            EXPECT_EQ(h.single("encStaL"), p == 0 ? 0.0f : encLeft[i]) << where;  // NaN on PF#1: a blank
            EXPECT_EQ(h.single("encStaR"), p == 0 ? 0.0f : encRight[i]) << where;
            // The center station is the midpoint of the two bank stations; bankstatb below stores
            // the same midpoint.
            EXPECT_EQ(h.single("CenterStation"), (leftBank[s] + rightBank[s]) / 2) << where;
            EXPECT_EQ(h.single("minChEl"), minChEl) << where;
            EXPECT_EQ(h.single("LeftStagn"), 0.0f);
            EXPECT_EQ(h.single("RightStagn"), 0.0f);
        }

        // One bank row per section, picked by its station and the one-space structure mark that
        // plain sections carry.
        auto bank = db.prepare("SELECT * FROM bankstatb WHERE rs = ? AND struc = ' '");
        bank.bindAll({s == 3 ? 5.685f : 5.39f});
        ASSERT_TRUE(bank.step());
        const auto b = bank.row();
        EXPECT_EQ(b.single("sta lob"), leftBank[s]);
        EXPECT_EQ(b.single("sta rob"), rightBank[s]);
        EXPECT_EQ(b.single("center station"), (leftBank[s] + rightBank[s]) / 2);
        EXPECT_EQ(b.single("rlen lob"), lenLeft[s]);
        EXPECT_EQ(b.single("rlen chl"), lenChannel[s]);
        EXPECT_EQ(b.single("rlen rob"), lenRight[s]);
        EXPECT_EQ(b.single("chlLength2"), lenChannel[s]);
        EXPECT_EQ(b.single("cntr"), contr[s]);
        EXPECT_EQ(b.single("exp"), expan[s]);

        // gr rows, in insertion order, must match the section's ground pairs one by one from its
        // first pair, with IDs counting up from 1.
        auto points = db.prepare("SELECT station, elevation, ID FROM gr WHERE rs = ? ORDER BY rowid");
        points.bindAll({s == 3 ? 5.685f : 5.39f});
        int k = groundInfo[2 * s];
        long id = 0;
        while (points.step()) {
            const auto r = points.row();
            EXPECT_EQ(r.single("station"), ground[2 * k]);
            EXPECT_EQ(r.single("elevation"), ground[2 * k + 1]);
            EXPECT_EQ(r.integer("ID"), ++id);
            ++k;
        }
        // The last ID must equal the section's point count, so the database holds no extra or lost
        // points.
        EXPECT_EQ(id, groundInfo[2 * s + 1]);

        // manntb rows follow the section's n pairs in the same way and carry the 1-based section
        // index as Order.
        auto mann = db.prepare("SELECT station, Manning, [Order] FROM manntb WHERE rs = ? ORDER BY rowid");
        mann.bindAll({s == 3 ? 5.685f : 5.39f});
        k = nInfo[2 * s];
        int count = 0;
        while (mann.step()) {
            const auto r = mann.row();
            EXPECT_EQ(r.single("station"), n[2 * k]);
            EXPECT_EQ(r.single("Manning"), n[2 * k + 1]);
            EXPECT_EQ(r.integer("Order"), static_cast<long>(s + 1));
            ++k;
            ++count;
        }
        EXPECT_EQ(count, nInfo[2 * s + 1]);
    }
}

// The effective flow edges agree with the banks less and plus the overbanks' active top widths
// wherever the overbank flow is one piece: on 47 of the 48 edges of this file.
TEST_F(FlodencrResults, EffectiveStationsAgreeWithTheOverbankTopWidths) {
    // Recomputes each effective edge as the left bank minus the left overbank top width, or the
    // right bank plus the right one, and counts matches within 0.05.
    ASSERT_TRUE(extractFromResults());
    RawFile raw(resultsFile());
    const std::string add = std::string(kResults) + "/Additional Variables/";
    const auto topLeft = raw.floats(add + "Top Width Left OB");
    const auto topRight = raw.floats(add + "Top Width Right OB");
    const auto leftBank = raw.attributeField("Left Bank");
    const auto rightBank = raw.attributeField("Right Bank");
    checkdb::Database db = database();
    auto walk = db.prepare("SELECT seq, LeftStaEff, RghtStaEff FROM hydrovet ORDER BY seq");
    int agree = 0;
    std::vector<std::string> differ;
    while (walk.step()) {
        const auto r = walk.row();
        const std::size_t seq = static_cast<std::size_t>(r.integer("seq"));
        // Decodes seq back into section and profile: seq 8 gives s = 3, p = 1 and element 15.
        const std::size_t s = (seq - 1) / 2;
        const std::size_t p = (seq - 1) % 2;
        const std::size_t i = p * 12 + s;
        const bool left = std::fabs(r.single("LeftStaEff") - (leftBank[s] - topLeft[i])) < 0.05f;
        const bool right = std::fabs(r.single("RghtStaEff") - (rightBank[s] + topRight[i])) < 0.05f;
        agree += left + right;
        if (!left) differ.push_back("left " + std::to_string(s) + "/" + std::to_string(p + 1));
        if (!right) differ.push_back("right " + std::to_string(s) + "/" + std::to_string(p + 1));
    }
    // 24 rows with two edges each make 48. Exactly 47 must agree, and the edges that differ are
    // printed on failure.
    EXPECT_EQ(agree, 47) << ::testing::PrintToString(differ);
}

// ---- the source of the extraction ----

TEST_F(FlodencrResults, SourceChoice) {
    // One project serves every step below. State carries over, so each step clears the messages it
    // expects.
    copyProject();
    ASSERT_TRUE(open());
    const std::string hdf = (project / "FLODENCR.p01.hdf").string();
    const std::string rep = (project / "FLODENCR.rep").string();

    // Only the results file: it is read, without a word.
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    EXPECT_EQ(state.dataSource, app::DataSource::Results);
    EXPECT_EQ(state.resultsFile, hdf);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);

    // --source report without a report: the report test's own message.
    EXPECT_FALSE(app::chooseDataSource(state, ui, app::SourceChoice::Report));
    EXPECT_EQ(state.dataSource, app::DataSource::Report);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "You need to create HEC-RAS report file for HYDROVET program.");
    ui.messages.clear();

    // A fit report and the results file: the newer is read, and the message says which.
    test::writeFile(rep, "Profile Output Table - HYDROVET\r\n");
    // The report is made two hours old and the results file one hour old, so the results file is
    // the newer.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(rep, now - std::chrono::hours(2));
    fs::last_write_time(hdf, now - std::chrono::hours(1));
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    EXPECT_EQ(state.dataSource, app::DataSource::Results);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The report " + rep + " and the results file " + hdf + " both exist: the newer, the results file, is read.");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Information);
    ui.messages.clear();
    // Restamping the report to now makes it the newer, and auto switches to it with the matching
    // message.
    fs::last_write_time(rep, now);
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    EXPECT_EQ(state.dataSource, app::DataSource::Report);
    EXPECT_EQ(state.currentReportFile, rep);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The report " + rep + " and the results file " + hdf + " both exist: the newer, the report, is read.");
    ui.messages.clear();

    // --source results reads the results file even when the report is newer.
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Results));
    EXPECT_EQ(state.dataSource, app::DataSource::Results);
    EXPECT_TRUE(ui.messages.empty());

    // A report that is not fit for this program does not count.
    test::writeFile(rep, "Some other report\r\n");
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    EXPECT_EQ(state.dataSource, app::DataSource::Results);
    EXPECT_TRUE(ui.messages.empty());

    // No results file: --source results says so; auto falls back to the report test.
    fs::remove(hdf);
    EXPECT_FALSE(app::chooseDataSource(state, ui, app::SourceChoice::Results));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The results file of the current plan (" + state.planFile + ".hdf) is missing.");
}

// The three words are accepted in any letter case, as "Results", "auto" and "REPORT" show; other
// words and the empty string are rejected.
TEST(SourceChoiceText, ParsesTheThreeWordsOnly) {
    app::SourceChoice choice = app::SourceChoice::Report;
    EXPECT_TRUE(app::parseSourceChoice("Results", choice));
    EXPECT_EQ(choice, app::SourceChoice::Results);
    EXPECT_TRUE(app::parseSourceChoice("auto", choice));
    EXPECT_EQ(choice, app::SourceChoice::Auto);
    EXPECT_TRUE(app::parseSourceChoice("REPORT", choice));
    EXPECT_EQ(choice, app::SourceChoice::Report);
    EXPECT_FALSE(app::parseSourceChoice("hdf", choice));
    EXPECT_FALSE(app::parseSourceChoice("", choice));
}

// ---- results files that cannot be reviewed ----

// Changes a copy of the results file through the HDF5 library.
class Editor {
public:
    // Opens read-write for edits. The lambdas below use temporaries, which close the file at the
    // end of their statement, before extraction reads it.
    explicit Editor(const fs::path& path) : id_(H5Fopen(path.string().c_str(), H5F_ACC_RDWR, H5P_DEFAULT)) {
        EXPECT_GE(id_, 0);
    }
    ~Editor() { H5Fclose(id_); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Unlinks the named object, so a path lookup no longer finds it.
    void remove(const std::string& object) { EXPECT_GE(H5Ldelete(id_, object.c_str(), H5P_DEFAULT), 0); }
    // Any existing attribute of that name is deleted first, and its result is ignored. A new
    // scalar fixed-length C string attribute is then written, sized to the text's length.
    void stringAttribute(const std::string& object, const std::string& name, const std::string& value) {
        H5Adelete_by_name(id_, object.c_str(), name.c_str(), H5P_DEFAULT);
        const hid_t type = H5Tcopy(H5T_C_S1);
        H5Tset_size(type, value.size());
        const hid_t space = H5Screate(H5S_SCALAR);
        const hid_t a = H5Acreate_by_name(id_, object.c_str(), name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT,
                                          H5P_DEFAULT);
        H5Awrite(a, type, value.data());
        H5Aclose(a);
        H5Sclose(space);
        H5Tclose(type);
    }
    // Sets element `index` (row-major) of a float dataset.
    void setFloat(const std::string& dataset, std::size_t index, float value) {
        const hid_t d = H5Dopen2(id_, dataset.c_str(), H5P_DEFAULT);
        const hid_t space = H5Dget_space(d);
        std::vector<float> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
        values[index] = value;
        H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
        H5Sclose(space);
        H5Dclose(d);
    }
    // Replaces a dataset with a one-dimensional one of `count` floats.
    void oneDimensional(const std::string& dataset, hsize_t count) {
        remove(dataset);
        const hid_t space = H5Screate_simple(1, &count, nullptr);
        const hid_t d = H5Dcreate2(id_, dataset.c_str(), H5T_IEEE_F32LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        H5Dclose(d);
        H5Sclose(space);
    }

private:
    hid_t id_;
};

TEST_F(FlodencrResults, RefusesWhatCannotBeReviewedNamingFileAndDataset) {
    const std::string ws = std::string(kResults) + "/Water Surface";
    const std::string flowChannel = std::string(kResults) + "/Additional Variables/Flow Channel";
    // Each case names what is wrong, edits a fresh copy of the file, and gives the expected
    // message.
    struct Case {
        const char* what;
        // A plain function pointer, so each lambda must capture nothing; the lambdas rebuild their
        // paths from kResults instead of using the local strings.
        void (*change)(const fs::path&);
        std::string expected;  // after "ERROR: getResultsData()" and a line break; <hdf> is the file
    };
    const std::vector<Case> cases = {
        {"not an HDF5 file", [](const fs::path& p) { test::writeFile(p, "Plan Title=not a results file\r\n"); },
         "<hdf> is not an HDF5 file"},
        {"a missing dataset", [](const fs::path& p) { Editor(p).remove(std::string(kResults) + "/Water Surface"); },
         "the results file <hdf>, dataset \"" + ws + "\" is missing"},
        {"a dataset of the wrong shape",
         [](const fs::path& p) { Editor(p).oneDimensional(std::string(kResults) + "/Additional Variables/Flow Channel", 12); },
         "the results file <hdf>, dataset \"" + flowChannel + "\" has 1 dimension(s), 2 expected"},
        {"a blank water surface",
         [](const fs::path& p) { Editor(p).setFloat(std::string(kResults) + "/Water Surface", 12 + 4, NAN); },
         "the results file <hdf>, dataset \"" + ws + "\" has no value (NaN) for profile PF#2 at Beaver Creek, "
         "Kentwood, RS 5.61"},
        {"an unsteady run",
         [](const fs::path& p) { Editor(p).stringAttribute("/Results/Steady/Output", "Type of Run", "Unsteady Flow Analysis"); },
         "the results file <hdf>, attribute \"Type of Run\" of \"/Results/Steady/Output\" is \"Unsteady Flow "
         "Analysis\": only a \"Steady Flow Analysis\" can be reviewed"},
        {"a run that did not finish",
         [](const fs::path& p) { Editor(p).stringAttribute("/Results/Steady/Summary", "Solution", "Steady Stopped"); },
         "the results file <hdf>, attribute \"Solution\" of \"/Results/Steady/Summary\" is \"Steady Stopped\": the "
         "steady run did not finish successfully"},
        {"no steady results", [](const fs::path& p) { Editor(p).remove("/Results/Steady/Output"); },
         "the results file <hdf> holds no steady flow results (no group \"/Results/Steady/Output\"): the plan has "
         "not been run"},
    };
    copyProject();
    ASSERT_TRUE(open());
    const fs::path hdf = project / "FLODENCR.p01.hdf";
    // The original bytes are kept once. Each case starts from them, so the edits never pile up.
    const std::string pristine = test::readFile(resultsFile());
    for (const Case& c : cases) {
        test::writeFile(hdf, pristine);
        c.change(hdf);
        // The explicit results choice still succeeds; each fault must surface only during
        // extraction.
        ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Results)) << c.what;
        extract::dataExtract(state, ui);
        EXPECT_TRUE(state.extractionFailed) << c.what;
        std::string expected = c.expected;
        // Replaces the five-character "<hdf>" placeholder with the copy's full path.
        expected.replace(expected.find("<hdf>"), 5, hdf.string());
        ASSERT_EQ(ui.messages.size(), 1u) << c.what << ": " << messagesOf(ui);
        // Each failure gives exactly one critical message: the function header, a CRLF, then the
        // case's text.
        EXPECT_EQ(ui.messages[0].text, "ERROR: getResultsData()\r\n" + expected) << c.what;
        EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical) << c.what;
        ui.messages.clear();
    }
}

// A text that fills its whole fixed-length field keeps its last character: the results file's
// "Type of Run" is 20 bytes of "Steady Flow Analysis" with NULL termination declared.
TEST_F(FlodencrResults, FullLengthTextsKeepTheirLastCharacter) {
    // Uses the program's own HDF5 reader rather than RawFile, on the unchanged results file.
    const H5File file = H5File::open(resultsFile().string());
    // "Steady Flow Analysis" is exactly 20 characters, the whole field, so its last character must
    // not be taken for a terminator.
    EXPECT_EQ(file.stringAttribute("/Results/Steady/Output", "Type of Run"), "Steady Flow Analysis");
    EXPECT_EQ(file.stringAttribute("/Event Conditions", "Completed Successfully"), "True");
    EXPECT_EQ(file.stringAttribute("/", "Units System"), "US Customary");
    // An absent attribute gives std::nullopt rather than an empty string.
    EXPECT_EQ(file.stringAttribute("/", "No Such Attribute"), std::nullopt);
    // Profile Names sits in the parent group of kResults, found by cutting kResults at its last
    // '/'.
    const auto names = file.readStrings(std::string(kResults).substr(0, std::string(kResults).rfind('/')) + "/Profile Names");
    EXPECT_EQ(names, (std::vector<std::string>{"PF#1", "PF#2"}));
    // Variable_Unit holds two strings: the variable and its unit.
    const auto units = file.stringsAttribute(std::string(kResults) + "/Flow", "Variable_Unit");
    EXPECT_EQ(units, (std::vector<std::string>{"Flow", "cfs"}));
}

// Without the text plan, flow and geometry files the project is still reviewed from the results
// file: one message names each missing file and what is not known without it, and the reports
// say it too.
TEST_F(FlodencrResults, MissingTextFilesAreNamedAndTheirFactsUnknown) {
    // The plan file stays while the flow and geometry files are removed after opening, so
    // extraction finds them gone.
    copyProject();
    ASSERT_TRUE(open());
    fs::remove(state.flowFile);
    fs::remove(state.geometryFile);
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    extract::dataExtract(state, ui);
    ASSERT_FALSE(state.extractionFailed) << messagesOf(ui);
    // Both absent files are reported in a single exclamation message, one CRLF-separated line per
    // file.
    ASSERT_EQ(ui.messages.size(), 1u) << messagesOf(ui);
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(ui.messages[0].text,
              "The flow file " + state.flowFile +
                  " is missing: the boundary conditions are not known, and the reports say so.\r\n"
                  "The geometry file " + state.geometryFile +
                  " is missing: the geometry is read from the results file's copy; lid options and junction "
                  "lengths, which only the geometry file holds, are not known.");
    // The unknown facts name the absent files by their upper-case project names.
    EXPECT_EQ(state.facts.unknownFacts,
              (std::vector<std::string>{"Boundary conditions: not known (no flow file FLODENCR.F01)",
                                        "Lid options and junction lengths: not known (no geometry file FLODENCR.G01)"}));
    // No boundary conditions are known without the flow file.
    EXPECT_TRUE(state.facts.boundaryConditions.empty());
    // The geometry copy's ineffective areas: RS 5.41 and 5.39, two normal areas each.
    checkdb::Database db = database();
    // The geometry still has all 12 sections, read from the results file's copy.
    EXPECT_EQ(db.rowCount("geometry"), 12);
    // The ineffective areas come from that copy: two per section, on the sections bounding the
    // bridge, in row order.
    auto st = db.prepare("SELECT rs, [sta left], [sta right], elevation, Number FROM ineff ORDER BY rowid");
    std::vector<std::vector<float>> rows;
    while (st.step()) {
        const auto r = st.row();
        rows.push_back({r.single("rs"), r.single("sta left"), r.single("sta right"), r.single("elevation"),
                        static_cast<float>(r.integer("Number"))});
    }
    EXPECT_EQ(rows, (std::vector<std::vector<float>>{{5.41f, 0, 420, 215.7f, 2},
                                                     {5.41f, 677, 1850, 215.7f, 2},
                                                     {5.39f, 0, 420, 215, 2},
                                                     {5.39f, 677, 1824, 215, 2}}));
}

// Without the text plan file the encroachment methods are not known: the floodway check says so
// under its method heading and judges no method (every section would read as "not selected").
TEST_F(FlodencrResults, WithoutThePlanFileTheMethodsAreNotJudged) {
    copyProject();
    ASSERT_TRUE(open());
    // Removing only the plan file leaves the methods unknown while extraction still succeeds.
    fs::remove(state.planFile);
    ASSERT_TRUE(app::chooseDataSource(state, ui, app::SourceChoice::Auto));
    extract::dataExtract(state, ui);
    ASSERT_FALSE(state.extractionFailed) << messagesOf(ui);
    EXPECT_FALSE(state.facts.encroachmentMethodsKnown);
    ui.messages.clear();
    // Selects profile 2 as the floodway profile; the two yes answers accept the default surcharge
    // of 1.0.
    ASSERT_TRUE(choose({{selection::kFloodwayChoice, 2}}));
    ui.yesNoAnswers = {true, true};  // the default surcharge 1.0
    ASSERT_TRUE(app::FWCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    const std::string fw = test::readFile(state.projectBase + "fw");
    // The report must hold the method heading followed at once by the "not run" line.
    EXPECT_NE(fw.find("ENCROACHMENT METHOD CHECK\r\n--------------------------\r\n"
                      "Not run: the encroachment methods are not known (no plan file gave them).\r\n"),
              std::string::npos)
        << fw;
    // No "FW EM " line may appear, so no section is judged by method; the width check still runs.
    EXPECT_EQ(fw.find("FW EM "), std::string::npos) << fw;
    EXPECT_NE(fw.find("FLOODWAY WIDTH CHECK"), std::string::npos);
}

// ---- the check reports ----

// The NT, XS, floodway, structure and multiple profile reports of FLODENCR from its results file
// (natural PF#1, floodway PF#2), compared with golden files read line by line.
TEST_F(FlodencrResults, CheckReportsMatchTheirGoldens) {
    // The checks run in this order on one extraction: NT, XS, floodway, structure.
    ASSERT_TRUE(extractFromResults());
    ASSERT_TRUE(choose({{selection::kFloodwayChoice, 2}}));
    ui.yesNoAnswers = {true, true};  // the default surcharge 1.0
    ASSERT_TRUE(app::NTCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    expectHdfGolden("FLODENCR.nt");
    ASSERT_TRUE(app::XSCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    expectHdfGolden("FLODENCR.xs");
    ASSERT_TRUE(app::FWCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    expectHdfGolden("FLODENCR.fw");
    ASSERT_TRUE(app::STRUCCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    expectHdfGolden("FLODENCR.br");
    // The one message left is the floodway command's surcharge question, answered from
    // yesNoAnswers.
    ASSERT_EQ(ui.messages.size(), 1u) << messagesOf(ui);  // the floodway command's surcharge question
    EXPECT_TRUE(ui.messages[0].question);
    ui.messages.clear();
    // The multiple profile check needs the ten-year and fifty-year profiles chosen, here PF#1 and
    // PF#2.
    ASSERT_TRUE(choose({{selection::kTenYearChoice, 1}, {selection::kFiftyYearChoice, 2}}));
    ASSERT_TRUE(app::PROFILESCheckCall(state, ui, window, clock).has_value()) << messagesOf(ui);
    expectHdfGolden("FLODENCR.mp");
}

}  // namespace
}  // namespace hydrovet::extract::hdf
