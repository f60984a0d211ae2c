/*
 * Writes the structure check report. After guarding against a project with no structures or no
 * profiles, it either lists structures that have no output, or opens the check database and
 * collects every structure row from tmp. It then writes a summary table of stations and openings,
 * adds lid messages, and runs the per-structure checks through one shared StructureContext.
 * writeSummary walks cs rows in order and keeps the openings read at a "-Up" row so the next "-Dn"
 * row can print their downstream values. checkStructure resets the context, writes the data tables
 * and runs the sub-checks in a fixed order; stopFlag can end a structure early.
 */
#include "checks/structure/structure_check.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/lateral_between.h"
#include "checks/structure/structure_context.h"
#include "checks/structure/without_output.h"
#include "common/numbers.h"
#include "common/report_line.h"
#include "common/text.h"
#include "extract/derive/struc_order.h"

namespace hydrovet::checks {

namespace structure {

using checkdb::Database;
using checkdb::Row;
using checkdb::Statement;
using common::ReportLine;

// Equality here follows checkdb::compareText, not a byte comparison, so it matches however the
// database compares text.
bool sameText(std::string_view a, std::string_view b) { return checkdb::compareText(a, b) == 0; }

// Upper-cases both sides before searching, so "inline-Up" matches "INLINE"; an empty part always
// matches because find of an empty string returns 0.
bool containsNoCase(std::string_view s, std::string_view part) {
    return common::toUpper(s).find(common::toUpper(part)) != std::string::npos;
}

// Drops the last three characters, the side suffix: "Bridge 1-Up" gives "Bridge 1", which is then
// matched against the bridge or culvert name column. Strings shorter than three characters give an
// empty string.
std::string withoutSide(const std::string& struc) {
    return struc.size() >= 3 ? struc.substr(0, struc.size() - 3) : std::string();
}

// Scales to hundredths before half-even rounding, so 2.125 becomes 212.5, rounds to 212 and
// returns 2.12; the result is narrowed to float.
float round2(double value) { return static_cast<float>(common::roundHalfEven(value * 100.0) / 100.0); }

// Location lines put "RS:" at column 1 and the station text at the given column.
std::string locationText(int column, std::string_view text) {
    return ReportLine().tab(1).text("RS:").tab(column).text(text).str();
}

std::string locationNumber(int column, float station) {
    return ReportLine().tab(1).text("RS:").tab(column).number(station).str();
}

// The context is reused for every structure, so all per-structure section, ineffective-area and
// flag state is cleared here. The loop resets all five section slots.
void StructureContext::resetSections() {
    sectionStations.fill(kNoSection);
    for (int j = 0; j < 5; ++j) {
        sectionWsel[j] = {0.0f, 0.0f};
        sectionEgel[j] = {0.0f, 0.0f};
        sectionQ[j] = {0.0f, 0.0f};
        sectionLidOption[j] = 0;
    }
    ineff3.clear();
    ineff2.clear();
    ineff4 = false;
    ineff1 = false;
    stopFlag = false;
    hasGates = false;
}

// River, reach and structure type come from the current context; only station and section vary per
// message.
Place StructureContext::place(std::optional<float> station, std::optional<int> section) const {
    Place p;
    p.river = river;
    p.reach = reach;
    p.station = station;
    p.section = section;
    p.structure = type;
    return p;
}

// Every structure message uses layout B, with locationLine as its only location line.
void StructureContext::message(std::string_view code, const std::vector<std::string>& text,
                               const std::string& locationLine, std::optional<float> station,
                               std::optional<int> section) {
    report.messageWithLocation(Layout::B, code, text, place(station, section), {locationLine});
}

// ReportError is rethrown so report-level failures reach strucCheck's catch and report.fail. Any
// other exception only shows "ERROR: name()" in the UI, and the caller goes on to the next
// sub-check.
void runSubCheck(StructureContext& ctx, std::string_view name, const std::function<void()>& body) {
    try {
        body();
    } catch (const ReportError&) {
        throw;
    } catch (...) {
        ctx.ui.message("ERROR: " + std::string(name) + "()", platform::Icon::Information);
    }
}

namespace {

// ---- summary table ----

// A structure opening read for a "-Up" row of the summary, kept for its "-Dn" row.
struct SummaryOpening {
    // The downstream chord and top-of-road values are read at the "-Up" row but printed only when
    // the matching "-Dn" row arrives.
    float mxLoCdU = 0, MnTpRdU = 0, mxLoCdD = 0, MnTpRdD = 0;
    float egelevUp = 0, egelevDn = 0, wselevUp = 0, wselevDn = 0;  // bridges
    float wsIn = 0, wsOut = 0, invUp = 0, invDn = 0;                // culverts
    std::string name;
};

// Records which kind the last "-Up" row was, which decides how the following "-Dn" row prints
// upOpenings. Inline stores no openings, so a "-Dn" row after it prints nothing.
enum class OpeningKind { None, Bridge, Culvert, Inline };

// One cs row of the summary. The optional fields are empty where the column is null, for example
// when the left joins find no hydrovet or tmp row.
struct SummaryRow {
    std::string river, reach;
    float rs = 0;
    std::optional<float> wsel, egel, minchel;
    std::string struc;
    int lidoption = 0;
    std::optional<std::int64_t> secno1, secno2;
};

// Rows with a station found in the lid test are appended to lidStations for writeLidMessages.
void writeSummary(CheckReport& report, Database& db, const app::WorkingState& state, std::vector<float>& lidStations) {
    report.listingHeadings(ListingHeadings{
        {{1, "RS"}, {10, "MaxLoChord"}, {25, "MnTpRd"}, {35, "EGEL"}, {45, "WSEL"}, {55, "MinChEl"}, {65, "Structure"}},
        kDashCount});

    // The left joins keep cs rows that have no hydrovet or tmp match, which then have a null
    // minchel or null section numbers. Only natural-profile rows are read, in seq then rowid
    // order.
    Statement rows = db.prepare(
        "SELECT cs.[river_id], cs.[reach_id], cs.[rs], cs.[wsel], cs.[eg el], cs.[struc], hydrovet.[minchel], "
        "cs.[lidoption], tmp.[secno_1], tmp.[secno_2], cs.[profno] "
        "FROM (cs LEFT JOIN hydrovet ON (cs.[river_id]=hydrovet.[river_id] AND cs.[reach_id]=hydrovet.[reach_id] AND "
        "cs.[rs]=hydrovet.[rs] AND cs.[struc]=hydrovet.[struc] AND cs.[profno]=hydrovet.[profno])) "
        "LEFT JOIN tmp ON (cs.[river_id]=tmp.[river_id] AND cs.[reach_id]=tmp.[reach_id] AND cs.[rs]=tmp.[rs]) "
        "WHERE cs.[profno]=? ORDER BY cs.[seq], cs.rowid");
    Statement bridges = db.prepare(
        "SELECT * FROM bridge WHERE [bridge name]=? AND [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? "
        "ORDER BY rowid");
    Statement culverts = db.prepare(
        "SELECT * FROM culvert WHERE [name]=? AND [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? "
        "ORDER BY rowid");
    Statement inlines = db.prepare(
        "SELECT * FROM inline WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    // Reads rows of both the natural and the floodway profile at one station, in seq order.
    Statement stationRows = db.prepare(
        "SELECT [rs], [struc], [profno] FROM cs WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND "
        "([profno]=? OR [profno]=?) ORDER BY [seq], rowid");

    // Rounded elevations of the most recent non-inline row. Inline-Up lines and plain
    // cross-section lines print these values.
    float lastEgel = 0, lastWsel = 0, lastMinchel = 0;
    std::optional<SummaryRow> previous;
    OpeningKind upKind = OpeningKind::None;
    std::vector<SummaryOpening> upOpenings;

    rows.bindAll({state.naturalProfile});
    while (rows.step()) {
        const Row r = rows.row();
        SummaryRow row;
        row.river = r.text("river_id");
        row.reach = r.text("reach_id");
        row.rs = r.single("rs");
        row.wsel = r.getSingle("wsel");
        row.egel = r.getSingle("eg el");
        row.minchel = r.getSingle("minchel");
        row.struc = r.text("struc");
        row.lidoption = static_cast<int>(r.integer("lidoption"));
        row.secno1 = r.getInt("secno_1");
        row.secno2 = r.getInt("secno_2");

        report.riverReach(row.river, row.reach);
        // A station goes on the lid list only when lidoption is 1 and both tmp section numbers are
        // null.
        if (!row.secno1 && !row.secno2 && row.lidoption == 1) lidStations.push_back(row.rs);
        // Inline rows leave the last elevations unchanged, so an "Inline-Up" line shows the values
        // of the section before the weir.
        if (!containsNoCase(row.struc, "INLINE")) {
            lastEgel = round2(row.egel.value_or(0.0f));
            lastMinchel = round2(row.minchel.value_or(0.0f));
            lastWsel = round2(row.wsel.value_or(0.0f));
        }

        const std::string& struc = row.struc;
        // The "-Up", "Bridge" and "Inline" tests go through common::contains with the text as
        // written, unlike the case-folding containsNoCase.
        const bool up = common::contains(struc, "-Up");
        if (up && common::contains(struc, "Bridge")) {
            upKind = OpeningKind::Bridge;
            upOpenings.clear();
            bridges.bindAll({withoutSide(struc), row.river, row.reach, row.rs, state.naturalProfile});
            while (bridges.step()) {
                const Row b = bridges.row();
                SummaryOpening o;
                o.mxLoCdU = b.single("mxLoCdU");
                o.MnTpRdU = b.single("MnTpRdU");
                o.mxLoCdD = b.single("mxLoCdD");
                o.MnTpRdD = b.single("MnTpRdD");
                o.egelevUp = b.single("egelev_up");
                o.egelevDn = b.single("egelev_dn");
                o.wselevUp = b.single("wselev_up");
                o.wselevDn = b.single("wselev_dn");
                o.name = b.text("bridge name");
                upOpenings.push_back(o);
            }
            // Each opening prints its own chord and road values. EGEL and WSEL come from the last
            // opening read in rowid order.
            for (const SummaryOpening& o : upOpenings) {
                const SummaryOpening& last = upOpenings.back();
                report.line(ReportLine()
                                .number(row.rs)
                                .tab(9)
                                .number(o.mxLoCdU)
                                .tab(24)
                                .number(o.MnTpRdU)
                                .tab(34)
                                .number(last.egelevUp)
                                .tab(44)
                                .number(last.wselevUp)
                                .tab(54)
                                .number(row.minchel)
                                .tab(64)
                                .text(o.name + "-Up"));
            }
        } else if (up && common::contains(struc, "Inline")) {
            upKind = OpeningKind::Inline;
            upOpenings.clear();
            // When the previous row had the same river, reach and station, nothing is printed, so
            // a station's inline lines are written only once.
            const bool sameKey = previous && sameText(previous->river, row.river) &&
                                 sameText(previous->reach, row.reach) && previous->rs == row.rs;
            if (!sameKey) {
                struct StationRow {
                    std::string struc;
                    int profno;
                };
                std::vector<StationRow> atStation;
                stationRows.bindAll({row.river, row.reach, row.rs, state.naturalProfile, state.floodwayProfile});
                while (stationRows.step())
                    atStation.push_back({stationRows.row().text("struc"),
                                         static_cast<int>(stationRows.row().integer("profno"))});
                // Loops over every cs row at the station, natural or floodway, and re-reads the
                // same inline query each time. An opening counts as gated if any inline row has a
                // non-blank gate name; only the first row's chord and road values are kept.
                for (const StationRow& s : atStation) {
                    std::optional<SummaryOpening> first;
                    bool gated = false;
                    inlines.bindAll({row.river, row.reach, row.rs, state.naturalProfile});
                    while (inlines.step()) {
                        const Row w = inlines.row();
                        if (!common::trim(w.text("gate name")).empty()) gated = true;
                        if (!first) {
                            first.emplace();
                            first->mxLoCdU = w.single("mxLoCdU");
                            first->MnTpRdU = w.single("MnTpRdU");
                            first->mxLoCdD = w.single("mxLoCdD");
                            first->MnTpRdD = w.single("MnTpRdD");
                        }
                    }
                    // Floodway-profile rows and stations with no inline data print no line.
                    if (s.profno != state.naturalProfile || !first) continue;
                    ReportLine line;
                    line.number(row.rs).tab(9);
                    // Without gates the chord column stays blank. The upstream line adds the
                    // remembered EGEL, WSEL and MinChEl, while the downstream line prints only the
                    // downstream top-of-road value.
                    if (common::contains(s.struc, "-Up")) {
                        if (gated) line.number(first->mxLoCdU);
                        line.tab(24).number(first->MnTpRdU).tab(34).number(lastEgel).tab(44).number(lastWsel);
                        line.tab(54).number(lastMinchel).tab(64).text("Inline-Up");
                    } else {
                        if (gated) line.number(first->mxLoCdD);
                        line.tab(24).number(first->MnTpRdD).tab(64).text("Inline-Dn");
                    }
                    report.line(line);
                }
            }
        } else if (up) {
            // Any other "-Up" row that is neither a bridge nor an inline is read as a culvert.
            upKind = OpeningKind::Culvert;
            upOpenings.clear();
            culverts.bindAll({withoutSide(struc), row.river, row.reach, row.rs, state.naturalProfile});
            while (culverts.step()) {
                const Row c = culverts.row();
                SummaryOpening o;
                o.mxLoCdU = c.single("mxLoCdU");
                o.MnTpRdU = c.single("MnTpRdU");
                o.mxLoCdD = c.single("mxLoCdD");
                o.MnTpRdD = c.single("MnTpRdD");
                o.wsIn = c.single("culv ws in");
                o.wsOut = c.single("culv ws out");
                o.invUp = c.single("culv inv el up");
                o.invDn = c.single("culv inv el dn");
                o.name = c.text("name");
                upOpenings.push_back(o);
            }
            for (const SummaryOpening& o : upOpenings)
                report.line(ReportLine()
                                .number(row.rs)
                                .tab(9)
                                .number(o.mxLoCdU)
                                .tab(24)
                                .number(o.MnTpRdU)
                                .tab(34)
                                .number(row.egel)
                                .tab(44)
                                .number(o.wsIn)
                                .tab(54)
                                .number(o.invUp)
                                .tab(64)
                                .text(o.name + "-Up"));
        } else if (common::contains(struc, "-Dn")) {
            // Uses the openings stored by the most recent "-Up" row. After an inline, upOpenings
            // is empty, and its "Inline-Dn" line was already written during the "-Up" handling.
            for (const SummaryOpening& o : upOpenings) {
                if (upKind == OpeningKind::Bridge) {
                    const SummaryOpening& last = upOpenings.back();
                    report.line(ReportLine()
                                    .number(row.rs)
                                    .tab(9)
                                    .number(o.mxLoCdD)
                                    .tab(24)
                                    .number(o.MnTpRdD)
                                    .tab(34)
                                    .number(last.egelevDn)
                                    .tab(44)
                                    .number(last.wselevDn)
                                    .tab(54)
                                    .number(round2(row.minchel.value_or(0.0f)))
                                    .tab(64)
                                    .text(o.name + "-Dn"));
                } else if (upKind == OpeningKind::Culvert) {
                    report.line(ReportLine()
                                    .number(row.rs)
                                    .tab(9)
                                    .number(o.mxLoCdD)
                                    .tab(24)
                                    .number(o.MnTpRdD)
                                    .tab(34)
                                    .number(row.egel)
                                    .tab(44)
                                    .number(o.wsOut)
                                    .tab(54)
                                    .number(o.invDn)
                                    .tab(64)
                                    .text(o.name + "-Dn"));
                }
            }
        } else {
            // A plain cross section prints only the remembered elevations, and the "Lid" marker
            // when lidoption is 1.
            ReportLine line;
            line.number(row.rs).tab(34).number(lastEgel).tab(44).number(lastWsel).tab(54).number(lastMinchel);
            if (row.lidoption == 1) line.tab(64).text("Lid");
            report.line(line);
        }

        // Lateral structures lying between the previous and the current row are listed after the
        // current row's line.
        if (previous) {
            const auto between = lateralStructuresBetween(state.facts.lateralStructures,
                                                          {previous->river, previous->reach, previous->rs},
                                                          {row.river, row.reach, row.rs});
            for (const app::LateralStructure& entry : between)
                report.line(ReportLine().number(entry.station).tab(9).text(entry.type));
        }
        // Every row becomes the previous one, including inline and "-Dn" rows, which also feeds
        // the sameKey test.
        previous = row;
    }
    report.line(dashes(kDashCount));
}

void writeLidMessages(CheckReport& report, const std::vector<float>& lidStations, const std::string& river) {
    (void)river;
    // Each lid station yields one ST GD 08 message whose place carries only the station.
    for (const float station : lidStations) {
        Place place;
        place.station = station;
        report.messageWithLocation(Layout::B, "ST GD 08",
                                   {"'Cross Section Lid' option is used for this section.",
                                    "Instead, Bridge or Culvert option should be used.",
                                    "Cross section Lid option may be used to model small obstructions,",
                                    "such as pipe crossing, or the type of flow through the lid sections",
                                    "and the main stream is in supercritical flow."},
                                   place, {"River Station: " + common::printedNumber(station)});
    }
}

// ---- abutment stations ----

struct OpeningAbutments {
    float LAbutStU = 0, LAbutStD = 0, RAbutStU = 0, RAbutStD = 0;
    std::string kind;
};

// Reads abutment stations from the Bridge, Culvert and Inline tables for the context's station and
// natural profile, in that order. Each row is tagged with its table name as its kind, and the
// cached statements are keyed by their SQL text.
std::vector<OpeningAbutments> readOpeningAbutments(StructureContext& ctx) {
    std::vector<OpeningAbutments> list;
    for (const char* kind : {"Bridge", "Culvert", "Inline"}) {
        Statement& st = ctx.db.cached(std::string("SELECT [LAbutStU], [LAbutStD], [RAbutStU], [RAbutStD] FROM ") +
                                      kind + " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
        st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
        while (st.step()) {
            const Row r = st.row();
            list.push_back({r.single("LAbutStU"), r.single("LAbutStD"), r.single("RAbutStU"), r.single("RAbutStD"), kind});
        }
    }
    return list;
}

void abutmentZeroCheck(StructureContext& ctx, const OpeningAbutments& opening) {
    // Only bridges are judged, plus inline weirs when hasGates is true; culverts never are.
    // hasGates is false after resetSections unless an earlier step for this structure sets it.
    const bool judged = containsNoCase(opening.kind, "BRIDGE") || (containsNoCase(opening.kind, "INLINE") && ctx.hasGates);
    if (!judged) return;
    const std::vector<std::string> text{"Left and/or Right Abutment station computed",
                                        "by the HYDROVET program is equal to zero.",
                                        "HYDROVET cannot evaluate this structure"};
    const std::string station = common::singleText(ctx.rs);
    // Upstream and downstream sides are tested separately, so one opening can produce two ST GD 09
    // messages.
    if (opening.LAbutStU == 0.0f || opening.RAbutStU == 0.0f)
        ctx.message("ST GD 09", text, locationText(10, station + " " + opening.kind + "-Up"), ctx.rs);
    if (opening.LAbutStD == 0.0f || opening.RAbutStD == 0.0f)
        ctx.message("ST GD 09", text, locationText(10, station + " " + opening.kind + "-Dn"), ctx.rs);
}

std::string structureType(const std::string& struc) {
    // The type comes from the first two characters after trimming: "Inline-Up" gives "In" and so
    // "Inline". Anything else, including text shorter than two characters, is taken as a culvert.
    const std::string two = common::trim(struc).substr(0, 2);
    if (two == "Br") return "Bridge";
    if (two == "In") return "Inline";
    if (two == "Mu") return "MultiOpen";
    return "Culvert";
}

// One tmp row. The group counts are copied into the context for the checks.
struct StructureRow {
    std::string river, reach, struc;
    float rs = 0;
    int oddEven = 0;
    int group = 0, bridgeGroup = 0, culvertGroup = 0;
};

bool hasRows(Database& db, const std::string& table, const StructureContext& ctx) {
    Statement& st = db.cached("SELECT 1 FROM " + table +
                              " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? LIMIT 1");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
    // LIMIT 1 makes a single step enough. The reset lets the cached statement be bound again for
    // the next structure.
    const bool any = st.step();
    st.reset();
    return any;
}

// Clears the shared context first, then fills in the structure's keys, because the table writers
// and checks read them from ctx. Data tables are written before any check, and abutments are read
// once before the checks that use them.
void checkStructure(StructureContext& ctx, const StructureRow& s) {
    ctx.resetSections();
    ctx.river = s.river;
    ctx.reach = s.reach;
    ctx.rs = s.rs;
    ctx.tmpStruc = s.struc;
    ctx.type = structureType(s.struc);
    ctx.oddEven = s.oddEven;
    ctx.fieldSet = extract::structureFieldSet(s.oddEven);
    ctx.groupCount = s.group;
    ctx.bridgeGroupCount = s.bridgeGroup;
    ctx.culvertGroupCount = s.culvertGroup;

    writeHeadingAndData(ctx);
    writeSectionTable(ctx);
    readIneffAreas(ctx);
    writeIneffTable(ctx);
    if (ctx.type == "Bridge") writeBridgeData(ctx);
    writeInlineData(ctx);
    writeOpeningTables(ctx);
    if (ctx.type != "Inline") writeFlowDistribution(ctx);

    const std::vector<OpeningAbutments> abutments = readOpeningAbutments(ctx);

    ctx.report.section(1, "GEOMETRIC CHECK", 17);
    runSubCheck(ctx, "geometryCheck", [&ctx] { geometryCheck(ctx); });
    // A stop set by the geometry check ends this structure, and no further checks run for it.
    if (ctx.stopFlag) return;

    runSubCheck(ctx, "abutmentZeroCheck", [&ctx, &abutments] {
        for (const OpeningAbutments& opening : abutments) abutmentZeroCheck(ctx, opening);
    });
    ctx.report.emptyLines(1);
    ctx.report.line("TYPE OF FLOW CHECK");
    ctx.report.line(dashes(18) + " ");
    // typeFlowChecks is not wrapped in runSubCheck, so any exception from it reaches strucCheck's
    // catch and fails the whole report.
    typeFlowChecks(ctx);
    if (ctx.stopFlag) return;

    ctx.report.section(1, "DISTANCE CHECK", 15);
    runSubCheck(ctx, "distanceCheck_cu", [&ctx] { distanceCheck_cu(ctx); });
    runSubCheck(ctx, "distanceCheck_br", [&ctx] { distanceCheck_br(ctx); });
    runSubCheck(ctx, "distanceCheck_iw", [&ctx] { distanceCheck_iw(ctx); });
    // The culvert checks run only when the culvert table has rows at this station for the natural
    // profile.
    if (hasRows(ctx.db, "culvert", ctx)) {
        ctx.report.section(1, "CULVERT COEFFICIENT CHECK", 26);
        runSubCheck(ctx, "culvertCoefCheck", [&ctx] { culvertCoefCheck(ctx); });
        ctx.report.section(1, "CULVERT CRITERIA CHECK", 23);
        runSubCheck(ctx, "culvertCriteriaCheck", [&ctx] { culvertCriteriaCheck(ctx); });
    }
    ctx.report.section(1, "INEFFECTIVE FLOW CHECK", 23);
    runSubCheck(ctx, "ineffFlowCheck", [&ctx] { ineffFlowCheck(ctx); });
    // The floodway check needs a nonzero natural profile and a floodway profile set in the
    // context.
    if (ctx.natural() != 0 && ctx.floodwaySet()) {
        ctx.report.section(1, "FLOODWAY CHECK", 15);
        runSubCheck(ctx, "strucCheck_fw", [&ctx] { strucCheck_fw(ctx); });
    }
}

}  // namespace

}  // namespace structure

ReportTitle structureReportTitle() {
    ReportTitle title;
    title.titleTab = 28;
    title.title = "HYDROVET Program: Structure Check";
    title.emptyLinesAfterTitles = 1;
    return title;
}

CheckResult strucCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock) {
    using namespace structure;
    // The report path is the project base plus the structure suffix.
    const std::filesystem::path path = state.projectBase + kStructureReportSuffix;
    CheckReport report("strucCheck", path, clock);

    // Both early exits show a UI message and return a default result without creating a report.
    if (state.facts.structureCount == 0) {
        ui.message(kNoStructureMessage, platform::Icon::Information);
        return CheckResult{};
    }
    if (state.floodwayProfile == 0 && state.naturalProfile == 0) {
        ui.message(kNoProfileMessage, platform::Icon::Information);
        return CheckResult{};
    }

    // The report is written through a ".tmp" staging path next to the final file.
    std::filesystem::path staging = path;
    staging += ".tmp";
    report.stageThrough(staging);
    // A results-file project writes only the list of structures without output, and any failure
    // there goes to report.fail.
    if (!state.facts.structuresWithoutOutput.empty()) {
        // Data from a results file: the structures are known, their output is not.
        try {
            report.create();
            report.header(state, structureReportTitle());
            writeStructuresWithoutOutput(report, state);
            report.end(kStructureReportEnd);
        } catch (...) {
            report.fail(ui);
        }
        return report.result();
    }
    try {
        Database db = Database::open(state.checkDatabasePath());
        // The transaction stays open for the whole check, until db and transaction leave scope.
        checkdb::Transaction transaction(db);

        std::vector<StructureRow> structures;
        {
            // Rows whose struc is a single space are skipped; structures are taken in oddeven
            // order, then by rowid.
            Statement walk = db.prepare("SELECT * FROM tmp WHERE [struc] <> ' ' ORDER BY [oddeven], rowid");
            while (walk.step()) {
                const Row r = walk.row();
                StructureRow s;
                s.river = r.text("river_id");
                s.reach = r.text("reach_id");
                s.rs = r.single("rs");
                s.struc = r.text("struc");
                s.oddEven = static_cast<int>(r.integer("oddeven"));
                s.group = static_cast<int>(r.integer("group"));
                s.bridgeGroup = static_cast<int>(r.integer("bridge_group"));
                s.culvertGroup = static_cast<int>(r.integer("culvert_group"));
                structures.push_back(s);
            }
        }
        // With no structure rows, a default result is returned and no report file is created.
        if (structures.empty()) return CheckResult{};

        report.create();
        report.header(state, structureReportTitle());

        std::vector<float> lidStations;
        writeSummary(report, db, state, lidStations);
        // Lid messages come after the summary table, so they appear below it in the report.
        writeLidMessages(report, lidStations, {});

        // One context serves every structure; checkStructure resets it for each one.
        StructureContext ctx(report, db, state, ui);
        for (const StructureRow& s : structures) {
            checkStructure(ctx, s);
            // Lets the UI handle pending events between structures.
            ui.processEvents();
        }
        report.end(kStructureReportEnd);
    } catch (...) {
        report.fail(ui);
    }
    return report.result();
}

}  // namespace hydrovet::checks
