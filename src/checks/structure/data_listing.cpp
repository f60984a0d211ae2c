// The listing of one structure's data in the structure report, block by block:
//  A. heading (river and reach, station, type of structure);
//  B. structure data of the first bridge, culvert or inline record of the natural profile;
//  C. the bounding sections and the structure's own rows for both profiles, gathering the
//     section values the sub-checks use;
//  D. the ineffective flow areas of Sections 3 and 2;
//  E. bridge data (bridges);
//  F. inline weir data and the gate table (when the station has inline records);
//  G. the opening tables (ineffective flow, encroachment and abutment stations by type);
//  H. the flow distribution (every type but inline weirs).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"
#include "common/report_line.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::ReportLine;

namespace {

// A missing value (a Null column) gives empty text, so its cell is left blank rather than showing
// a number.
std::string format00(std::optional<float> value) {
    return value ? common::formatNumber(*value, "####0.00") : std::string();
}

// An ineffective flow station of the opening tables: its text, empty when negative.
std::string stationText(float value, bool always) {
    // Only the bridge, culvert and multiple-opening tables pass false and hide negative stations.
    // The inline table passes true and prints them as they are.
    if (!always && value < 0.0f) return {};
    return common::singleText(value);
}

void dashLine(StructureContext& ctx) { ctx.report.line(dashes(kDashCount)); }

// The statement selecting the rows of a structure table at the structure for the natural or the
// floodway profile, in table order (or `order`).
Statement& profileRows(StructureContext& ctx, const std::string& table, const std::string& extra = {},
                       const std::string& order = "rowid") {
    // The statement is cached under its full SQL text, so every call with the same table, extra
    // and order returns the same statement. Callers bind river, reach, station, the natural and
    // the floodway profile, then one value for each "?" in `extra`. A caller must be done stepping
    // before another caller reuses it.
    Statement& st = ctx.db.cached("SELECT * FROM " + table +
                                  " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND ([profno]=? OR [profno]=?)" +
                                  extra + " ORDER BY " + order);
    return st;
}

// Values of one bridge or culvert row kept for the blocks of culvert groups and multiple
// openings.
struct Slot {
    std::string name;
    // area and flow are read only for culverts, and minElPrs only for bridges. The fields a row
    // does not read stay 0.
    float area = 0, flow = 0, minTopRd = 0, minElPrs = 0;
    float abut[2][6]{};  // [U, D][LAbutSt, RAbutSt, LmnTpRd, RmnTpRd, MnTpRd, mxLoCd]
};

// Each abutment field name gets the side letter appended, so side 0 reads "LAbutStU" and side 1
// reads "LAbutStD". The name comes from "name" for culverts and "bridge name" for bridges.
Slot slotOf(const Row& r, bool culvert) {
    Slot s;
    s.name = culvert ? r.text("name") : r.text("bridge name");
    if (culvert) {
        s.area = r.single("area");
        s.flow = r.single("culv q");
    }
    s.minTopRd = r.single("MinTopRd");
    if (!culvert) s.minElPrs = r.single("minElPrs");
    const char* sides[2] = {"U", "D"};
    for (int k = 0; k < 2; ++k) {
        const std::string side = sides[k];
        s.abut[k][0] = r.single("LAbutSt" + side);
        s.abut[k][1] = r.single("RAbutSt" + side);
        s.abut[k][2] = r.single("LmnTpRd" + side);
        s.abut[k][3] = r.single("RmnTpRd" + side);
        s.abut[k][4] = r.single("MnTpRd" + side);
        s.abut[k][5] = r.single("mxLoCd" + side);
    }
    return s;
}

// Header texts in the same order as the second index of Slot::abut and the field list of
// abutmentRowFormatted.
const char* const kAbutHeads[6] = {"LAbutSt", "RAbutSt", "LMnTpRd", "RMnTpRd", "MnTpRd", "MxLoCd"};

// The narrow columns 19, 31, 41 ... 71 match abutmentRowFormatted. The wide set 20, 30 ... 70 is
// used above slot rows, whose values start at 19, 29 ... 69.
void abutmentHead(StructureContext& ctx, bool wide) {
    ReportLine line;
    const int cols[2][6] = {{19, 31, 41, 51, 61, 71}, {20, 30, 40, 50, 60, 70}};
    for (int i = 0; i < 6; ++i) line.tab(cols[wide ? 1 : 0][i]).text(kAbutHeads[i]);
    ctx.report.line(line);
}

// `multiple` picks the column set of the multiple-opening table (20, 30 ... 70). The other set
// (19, 31 ... 71) serves bridge, inline and culvert-group tables.
void openingHead(StructureContext& ctx, bool multiple) {
    const char* heads[7] = {"Opening Type", "StagStaL", "StagStaR", "EncStaL", "EncStaR", "LIfStaS", "RIfStaS"};
    const int cols[2][7] = {{1, 19, 31, 41, 51, 61, 71}, {1, 20, 30, 40, 50, 60, 70}};
    ReportLine line;
    for (int i = 0; i < 7; ++i) line.tab(cols[multiple ? 1 : 0][i]).text(heads[i]);
    ctx.report.line(line);
}

// An abutment row of a bridge or inline record: the values formatted 0.00 as text.
void abutmentRowFormatted(StructureContext& ctx, const Row& r, const std::string& side, const std::string& name) {
    ReportLine line;
    if (!name.empty()) line.text(name);
    const std::string fields[6] = {"LAbutSt", "RAbutSt", "LmnTpRd", "RmnTpRd", "MnTpRd", "mxLoCd"};
    const int cols[6] = {19, 31, 41, 51, 61, 71};
    for (int i = 0; i < 6; ++i) line.tab(cols[i]).text(format00(r.getSingle(fields[i] + side)));
    line.tab(79).text(side);
    ctx.report.line(line);
}

// An abutment row of a slot: the values rounded to two decimals as numbers.
void abutmentRowSlot(StructureContext& ctx, const Slot& s, int side, bool withName) {
    ReportLine line;
    if (withName) line.text(s.name);
    const int cols[6] = {19, 29, 39, 49, 59, 69};
    for (int i = 0; i < 6; ++i) line.tab(cols[i]).number(round2(s.abut[side][i]));
    line.tab(79).text(side == 0 ? "U" : "D");
    ctx.report.line(line);
}

// Writes one line per slot: the natural row first and, when present, the floodway row after it.
// Labels appear only on the first line, so with two slots the second line shows bare numbers under
// the first line's labels.
void areaBlock(StructureContext& ctx, const std::vector<Slot>& slotList) {
    ctx.report.emptyLines(1);
    dashLine(ctx);
    for (std::size_t k = 0; k < slotList.size(); ++k) {
        const Slot& s = slotList[k];
        ReportLine line;
        if (k == 0) line.text("Culv Area:");
        line.tab(15).number(round2(s.area));
        if (k == 0) line.tab(25).text("CulvQ:");
        line.tab(40).number(round2(s.flow));
        if (k == 0) line.tab(50).text("MinTopRd:");
        line.tab(65).number(round2(s.minTopRd));
        ctx.report.line(line);
    }
    dashLine(ctx);
}

// Same layout as areaBlock, with labels on the first slot's line only.
void lowChordBlock(StructureContext& ctx, const std::vector<Slot>& slotList) {
    ctx.report.emptyLines(1);
    dashLine(ctx);
    for (std::size_t k = 0; k < slotList.size(); ++k) {
        const Slot& s = slotList[k];
        ReportLine line;
        if (k == 0) line.text("MaxLowChord:");
        line.tab(15).number(round2(s.minElPrs));
        if (k == 0) line.tab(25).text("MinTopRd:");
        line.tab(35).number(round2(s.minTopRd));
        if (k == 0) line.tab(50).text("MinElPrs:");
        line.tab(65).number(round2(s.minElPrs));
        ctx.report.line(line);
    }
    dashLine(ctx);
}

// Each slot gives a U row and a D row. Only the first slot's U row carries the name, so a floodway
// slot reads as a continuation of the natural one.
void abutmentBlock(StructureContext& ctx, const std::vector<Slot>& slotList) {
    ctx.report.emptyLines(1);
    abutmentHead(ctx, true);
    dashLine(ctx);
    for (std::size_t k = 0; k < slotList.size(); ++k) {
        abutmentRowSlot(ctx, slotList[k], 0, k == 0);
        abutmentRowSlot(ctx, slotList[k], 1, false);
    }
    dashLine(ctx);
}

// The fixed label-and-value layout of one culvert record. The numbers are read with getSingle, so
// a Null column reaches the line as a missing value.
void culvertBlock(StructureContext& ctx, const Row& r) {
    CheckReport& report = ctx.report;
    report.emptyLines(1);
    report.line("CULVERT:");
    report.line(ReportLine().text("Culvert Name:").tab(15).text(r.text("name")));
    report.line(ReportLine()
                    .text("Shape:")
                    .tab(15)
                    .text(r.text("shape"))
                    .tab(30)
                    .text("Rise:")
                    .tab(40)
                    .number(r.getSingle("rise"))
                    .tab(50)
                    .text("Span:")
                    .tab(65)
                    .number(r.getSingle("span"))
                    .tab(75)
                    .text("Barrels:")
                    .tab(90)
                    .number(r.getSingle("# barrel")));
    report.line(ReportLine().text("FHWA Chart #:").tab(15).text(r.text("chart")));
    report.line(ReportLine().text("FHWA Scale #:").tab(15).text(r.text("scale")));
    report.line(ReportLine().text("Solution Crit:").tab(15).text(r.text("criteria")));
    report.emptyLines(1);
    report.line(ReportLine()
                    .text("UpstrmDist:")
                    .tab(15)
                    .number(r.getSingle("up_dist"))
                    .tab(25)
                    .text("Length:")
                    .tab(40)
                    .number(r.getSingle("length"))
                    .tab(50)
                    .text("n-Value:")
                    .tab(65)
                    .number(r.getSingle("n value")));
    report.line(ReportLine()
                    .text("EntLossCoef:")
                    .tab(15)
                    .number(r.getSingle("ent_loss_coeff"))
                    .tab(25)
                    .text("ExtLossCoef:")
                    .tab(40)
                    .number(r.getSingle("ext_loss_coeff"))
                    .tab(50)
                    .text("CulvInvElU")
                    .tab(65)
                    .number(r.getSingle("culv inv el up"))
                    .tab(75)
                    .text("CulvInvElD")
                    .tab(90)
                    .number(r.getSingle("culv inv el dn")));
    report.line(ReportLine()
                    .text("LCntStaU:")
                    .tab(15)
                    .number(r.getSingle("up_cnt_sta_l"))
                    .tab(25)
                    .text("RCntStaU:")
                    .tab(40)
                    .number(r.getSingle("up_cnt_sta_r"))
                    .tab(50)
                    .text("LCntStaD")
                    .tab(65)
                    .number(r.getSingle("dn_cnt_sta_l"))
                    .tab(75)
                    .text("RCntStaD")
                    .tab(90)
                    .number(r.getSingle("dn_cnt_sta_r")));
    report.line(ReportLine().text("Culvert Depth Blocked:").tab(25).number(r.getSingle("depthBlock")));
    report.emptyLines(1);
}

// The bridge lines of the bridge data block, from "Bridge Name:" to the dashes after the
// additional bridge parameters.
void bridgeLines(StructureContext& ctx, const Row& r) {
    CheckReport& report = ctx.report;
    report.line(ReportLine().text("Bridge Name:").tab(17).text(r.text("bridge name")));
    report.line(ReportLine().text("LowFlowMethod:").tab(17).text(r.text("lowflow method")));
    report.line(ReportLine().text("Momentum Cd:").tab(17).number(r.getSingle("cd")));
    report.line(ReportLine().text("HighFlowMethod:").tab(17).text(r.text("highflow method")));
    report.line(ReportLine()
                    .text("SluiceGate Cd:")
                    .tab(15)
                    .number(r.getSingle("inlet cd"))
                    .tab(25)
                    .text("Submerged Cd:")
                    .tab(40)
                    .number(r.getSingle("outlet cd")));
    report.emptyLines(1);
    dashLine(ctx);
    report.line("Additional Bridge Parameters");
    for (const char* field : {"friction component", "weight component", "critical depth", "inside", "upstream elev"})
        report.line(r.text(field));
    dashLine(ctx);
}

// encStaL and encStaR of the structure station for the floodway profile; -9999 when none.
std::pair<float, float> encroachmentStations(StructureContext& ctx) {
    // Both stations start at kNotDetermined and keep it when no row matches. A matching row with a
    // Null field also falls back to it through the default argument of single().
    std::pair<float, float> stations{kNotDetermined, kNotDetermined};
    Statement& st = ctx.db.cached(
        "SELECT [encStaL], [encStaR] FROM hydrovet WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? "
        "ORDER BY rowid");
    // Only the floodway profile is looked up. Every opening table shows these same two stations on
    // its floodway lines, for both sides.
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.floodway()});
    if (st.step()) {
        stations.first = st.row().single("encStaL", kNotDetermined);
        stations.second = st.row().single("encStaR", kNotDetermined);
    }
    // Resets the cached statement so the next structure can bind it again.
    st.reset();
    return stations;
}

// The section (1 to 4) whose station is `rs`, tried in the order 1, 2, 3, 4; 0 when none.
int sectionOf(const StructureContext& ctx, float rs) {
    // Compares floats exactly, so a match relies on the stations read from tmp in
    // writeSectionTable equalling the cs station. When two sections share a station, the lower
    // section number wins.
    for (int j = 1; j <= 4; ++j)
        if (ctx.sectionStations[j] == rs) return j;
    return 0;
}

}  // namespace

// Writes the heading block, then the data block of the first natural-profile record. The dash line
// after the data block is written only when such a record exists.
void writeHeadingAndData(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    report.emptyLines(2);
    dashLine(ctx);
    report.line(ReportLine().text("RIVER/REACH:").tab(20).text(ctx.river + ", " + ctx.reach));
    report.line(ReportLine().text("RIVER STATION:").tab(19).number(ctx.rs));
    report.line(ReportLine().text("TYPE OF STRUCTURE:").tab(20).text(ctx.type));
    dashLine(ctx);

    std::string table;
    // Any type other than Bridge, MultiOpen or Culvert reads the inline table.
    if (ctx.type == "Bridge" || ctx.type == "MultiOpen") table = "bridge";
    else if (ctx.type == "Culvert") table = "culvert";
    else table = "inline";
    Statement& st = ctx.db.cached("SELECT * FROM " + table +
                                  " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
    if (st.step()) {
        const Row r = st.row();
        report.line(ReportLine().text("Description:").tab(50).text(r.text("desc")));
        report.line(ReportLine().text("Distance from Upstream XS:").tab(50).number(r.getSingle("Dist_up_xs")));
        report.line(ReportLine().text("Deck/Roadway Width:").tab(50).number(r.getSingle("Width_deck_road")));
        report.line(ReportLine().text("Weir Coefficient:").tab(50).number(r.getSingle("Coeff_weir")));
        report.line(ReportLine()
                        .text("Maximum allowable submergence for weir flow:")
                        .tab(50)
                        .number(r.getSingle("MaxSubmerg_weir")));
        report.line(ReportLine().text("Elevation at which weir flow begins:").tab(50).number(r.getSingle("elev_Weir")));
        report.line(ReportLine().text("Weir crest shape:").tab(50).text(r.text("Shape_weir_crest")));
        dashLine(ctx);
    }
    st.reset();
}

void writeSectionTable(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    // The stations of the four sections, from the field set the structure order labelled them in.
    const std::string set = ctx.fieldSet == 1 ? "1" : "2";
    Statement& tmp = ctx.db.cached("SELECT [rs], [secno_" + set + "] AS secno FROM tmp WHERE [river_id]=? AND "
                                   "[reach_id]=? AND [secnostruc" + set + "]=? ORDER BY rowid");
    tmp.bindAll({ctx.river, ctx.reach, ctx.rs});
    while (tmp.step()) {
        const Row r = tmp.row();
        const std::optional<std::int64_t> secno = r.getInt("secno");
        // The structure's own row carries its station in secnostruc but no section number.
        if (!secno || *secno < 1 || *secno > 4) continue;
        ctx.sectionStations[static_cast<std::size_t>(*secno)] = r.single("rs");
    }

    report.emptyLines(2);
    report.line(ReportLine()
                    .text("Sec")
                    .tab(6)
                    .text("River")
                    .tab(15)
                    .text("Length")
                    .tab(24)
                    .text("WSEL")
                    .tab(34)
                    .text("Surch.")
                    .tab(44)
                    .text("EGEL")
                    .tab(54)
                    .text("TopWidth"));
    report.line(ReportLine().tab(6).text("Station").tab(15).text("Channel").tab(54).text("Actual"));
    dashLine(ctx);

    static const std::string kColumns =
        "cs.[rs] AS rs, cs.[struc] AS struc, cs.[profno] AS profno, cs.[wsel] AS wsel, cs.[eg el] AS egel, "
        "cs.[q total] AS qtotal, cs.[lidoption] AS lidoption, cs.[rlen chl] AS rlenchl, "
        "hydrovet.[topwdthAct] AS topwdthact, hydrovet.[ProfDeltaWs] AS profdeltaws ";
    static const std::string kJoin =
        "FROM cs LEFT JOIN hydrovet ON (cs.[river_id]=hydrovet.[river_id] AND cs.[reach_id]=hydrovet.[reach_id] AND "
        "cs.[rs]=hydrovet.[rs] AND cs.[struc]=hydrovet.[struc] AND cs.[profno]=hydrovet.[profno]) ";
    // Built fresh on each call rather than cached. It binds the structure's own station first,
    // then the stations of Sections 4, 3, 2 and 1, so rows of all five stations come back together
    // in [seq] order.
    Statement rows = ctx.db.prepare("SELECT " + kColumns + kJoin +
                                    "WHERE cs.[river_id]=? AND cs.[reach_id]=? AND cs.[rs] IN (?, ?, ?, ?, ?) AND "
                                    "(cs.[profno]=? OR cs.[profno]=?) "
                                    "ORDER BY cs.[seq], cs.rowid");
    rows.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.sectionStations[4], ctx.sectionStations[3],
                  ctx.sectionStations[2], ctx.sectionStations[1], ctx.natural(), ctx.floodway()});

    // Bridge and culvert rows are matched by the cs label with its side removed (withoutSide),
    // plus the same station and profile as the cs row.
    Statement& bridge = ctx.db.cached(
        "SELECT [wselev_up], [wselev_dn], [egelev_up], [egelev_dn] FROM bridge WHERE [bridge name]=? AND "
        "[river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    Statement& culvert = ctx.db.cached(
        "SELECT [culv ws in], [culv ws out] FROM culvert WHERE [name]=? AND [river_id]=? AND [reach_id]=? AND "
        "[rs]=? AND [profno]=? ORDER BY rowid");

    // The surcharge column is filled only when a floodway profile is set. Inline rows decide it
    // row by row instead.
    const bool fwSet = ctx.floodwaySet();
    // One line of the table; the section number only on plain rows.
    const auto printRow = [&](std::optional<int> section, const Row& r, int lengthTab, std::optional<float> wsel,
                              std::optional<float> egel, bool withSurcharge, const std::string& struc) {
        ReportLine line;
        if (section) line.number(static_cast<float>(*section));
        line.tab(5).number(r.getSingle("rs")).tab(lengthTab).text(format00(r.getSingle("rlenchl")));
        line.tab(23);
        if (wsel) line.number(*wsel);
        if (withSurcharge) line.tab(33).number(r.getSingle("profdeltaws"));
        line.tab(43);
        if (egel) line.number(*egel);
        line.tab(53).number(r.getSingle("topwdthact"));
        if (!struc.empty()) line.tab(63).text(struc);
        report.line(line);
    };

    int plainCount = 0;
    // lastSection starts at 99, above any section number, so the first plain row always passes the
    // print test below.
    int lastSection = 99;
    bool inlinePrinted = false;
    while (rows.step()) {
        const Row r = rows.row();
        const std::string struc = r.text("struc");
        const int profno = static_cast<int>(r.integer("profno"));
        const bool natural = profno == ctx.natural();
        if (common::trim(struc).empty()) {
            // Counted before the section test, so a plain row at a station of no section still
            // advances plainCount.
            ++plainCount;
            const int section = sectionOf(ctx, r.single("rs"));
            if (section == 0) continue;
            // Skips a repeated natural row of the section just handled, unless it is the very
            // first plain row. For example, natural rows of sections 4, 3, 3, 2 store and print 4,
            // 3 and 2 once each.
            if (natural && section == lastSection && plainCount != 1) continue;
            // Any row whose profile is not the natural one fills index 1, the floodway slot.
            const std::size_t p = natural ? 0 : 1;
            const auto s = static_cast<std::size_t>(section);
            ctx.sectionWsel[s][p] = r.single("wsel");
            ctx.sectionEgel[s][p] = r.single("egel");
            ctx.sectionQ[s][p] = r.single("qtotal");
            // The lid option is kept only from the natural profile.
            if (natural) ctx.sectionLidOption[s] = static_cast<int>(r.integer("lidoption"));
            // A row prints only when its section is not above the last one handled, yet its values
            // are stored either way. For example, section 4 met after section 1 updates the stored
            // values of Section 4 but writes no line.
            if (section <= lastSection)
                printRow(section, r, 16, r.getSingle("wsel"), r.getSingle("egel"), fwSet, {});
            lastSection = section;
        } else if (common::contains(struc, "Bridge")) {
            float wsel = 0, egel = 0;
            const bool up = common::contains(struc, "-Up");
            bridge.bindAll({withoutSide(struc), ctx.river, ctx.reach, r.single("rs"), profno});
            if (bridge.step()) {
                wsel = bridge.row().single(up ? "wselev_up" : "wselev_dn");
                egel = bridge.row().single(up ? "egelev_up" : "egelev_dn");
            }
            bridge.reset();
            printRow(std::nullopt, r, 16, wsel, egel, fwSet, struc);
        } else if (common::contains(struc, "Inline")) {
            // Only the first inline label at the station writes lines. It lists every cs row of
            // that station for both profiles at once, so later inline labels add nothing.
            if (inlinePrinted) continue;
            inlinePrinted = true;
            Statement station = ctx.db.prepare("SELECT " + kColumns + kJoin +
                                               "WHERE cs.[river_id]=? AND cs.[reach_id]=? AND cs.[rs]=? AND "
                                               "(cs.[profno]=? OR cs.[profno]=?) ORDER BY cs.[seq], cs.rowid");
            station.bindAll({ctx.river, ctx.reach, r.single("rs"), ctx.natural(), ctx.floodway()});
            while (station.step()) {
                const Row w = station.row();
                const bool fwRow = static_cast<int>(w.integer("profno")) != ctx.natural();
                const std::string label = w.text("struc");
                std::optional<float> wsel, egel;
                // Only labels containing "Up" get elevations, copied from the Section 3 values
                // stored so far. They hold real values only if Section 3 rows came earlier in the
                // [seq] order.
                if (common::contains(label, "Up")) {
                    wsel = ctx.sectionWsel[3][fwRow ? 1 : 0];
                    egel = ctx.sectionEgel[3][fwRow ? 1 : 0];
                }
                // The surcharge column appears only on this row's floodway lines, not by fwSet.
                printRow(std::nullopt, w, 14, wsel, egel, fwRow, label);
            }
        } else {
            float wsel = 0;
            culvert.bindAll({withoutSide(struc), ctx.river, ctx.reach, r.single("rs"), profno});
            if (culvert.step()) wsel = culvert.row().single(common::contains(struc, "-Up") ? "culv ws in" : "culv ws out");
            culvert.reset();
            printRow(std::nullopt, r, 16, wsel, r.single("egel"), fwSet, struc);
        }
    }
    dashLine(ctx);
}

void readIneffAreas(StructureContext& ctx) {
    Statement& st = ctx.db.cached(
        "SELECT [sta left], [sta right], [elevation] FROM ineff WHERE [river_id]=? AND [reach_id]=? AND [rs]=? "
        "ORDER BY rowid");
    for (int j = 1; j <= 4; ++j) {
        const float station = ctx.sectionStations[static_cast<std::size_t>(j)];
        // A section whose station is kNoSection has no ineffective flow areas to read.
        if (station == kNoSection) continue;
        st.bindAll({ctx.river, ctx.reach, station});
        while (st.step()) {
            const Row r = st.row();
            const IneffArea area{r.single("sta left"), r.single("sta right"), r.single("elevation")};
            // Sections 4 and 1 record only that an area exists. Areas of Sections 3 and 2 are
            // kept, in table order, for the ineffective flow table and the sub-checks.
            if (j == 4) ctx.ineff4 = true;
            else if (j == 1) ctx.ineff1 = true;
            else if (j == 3) ctx.ineff3.push_back(area);
            else ctx.ineff2.push_back(area);
        }
        st.reset();
    }
}

void writeIneffTable(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    report.emptyLines(2);
    report.line(ReportLine().tab(10).text("Ineffective Flow, Section 3").tab(50).text("Ineffective Flow, Section 2"));
    report.line(ReportLine()
                    .tab(10)
                    .text("Sta L")
                    .tab(20)
                    .text("Sta R")
                    .tab(30)
                    .text("Elev")
                    .tab(50)
                    .text("Sta L")
                    .tab(60)
                    .text("Sta R")
                    .tab(70)
                    .text("Elev"));
    dashLine(ctx);
    // The table has as many lines as the longer list. Only lines with a Section 3 area get a
    // running number, so with two Section 3 and three Section 2 areas the third line shows the
    // Section 2 columns alone, unnumbered.
    const std::size_t count = std::max(ctx.ineff3.size(), ctx.ineff2.size());
    for (std::size_t k = 0; k < count; ++k) {
        ReportLine line;
        if (k < ctx.ineff3.size()) {
            const IneffArea& a = ctx.ineff3[k];
            line.number(static_cast<float>(k + 1)).tab(9).number(a.left).tab(19).number(a.right).tab(29).number(
                a.elevation);
        }
        if (k < ctx.ineff2.size()) {
            const IneffArea& a = ctx.ineff2[k];
            line.tab(49).number(a.left).tab(59).number(a.right).tab(69).number(a.elevation);
        }
        report.line(line);
    }
    dashLine(ctx);
}

// The heading and bridge lines come from the first row of either profile. After that, each natural
// row opens a dashed low-chord block with labels, and each floodway row adds an unlabelled line
// and closes the block with dashes.
void writeBridgeData(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    Statement& st = profileRows(ctx, "bridge");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    bool first = true;
    while (st.step()) {
        const Row r = st.row();
        if (first) {
            report.emptyLines(2);
            report.line("BRIDGE:");
            bridgeLines(ctx, r);
            report.emptyLines(1);
            first = false;
        }
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) {
            dashLine(ctx);
            report.line(ReportLine()
                            .text("MaxLowChord:")
                            .tab(15)
                            .number(r.getSingle("minElPrs"))
                            .tab(25)
                            .text("MinTopRd:")
                            .tab(35)
                            .number(r.getSingle("MinTopRd"))
                            .tab(50)
                            .text("MinElPrs:")
                            .tab(65)
                            .number(r.getSingle("minElPrs")));
        } else {
            report.line(ReportLine()
                            .tab(15)
                            .number(r.getSingle("minElPrs"))
                            .tab(35)
                            .number(r.getSingle("MinTopRd"))
                            .tab(65)
                            .number(r.getSingle("minElPrs")));
            dashLine(ctx);
        }
    }
}

void writeInlineData(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    struct InlineRow {
        bool natural;
        std::string gateName, gateType, weirShape;
        // Indexed by the enum below, which follows kNumbers position by position; a missing column
        // stays empty and prints blank.
        std::optional<float> v[20];
    };
    static const char* const kNumbers[] = {"DistIwD",  "Height",        "Width",     "invert",   "gateCoeff",
                                           "TrunionExp", "OpenExp",     "HeadExp",   "TrunionHeight", "weirCoeff",
                                           "numgate",  "gateStaL",      "gateStaR",  "MinTopRd", "gateOpen",
                                           "gateOpenHit", "gateQTotal", "qWeir",     "qTotal"};
    enum { DistIwD, Height, Width, Invert, GateCoeff, TrunExp, OpenExp, HeadExp, TrunHeight, WeirCoeff, NumGate,
           GateStaL, GateStaR, MinTopRd, GateOpen, GateOpenHit, GateQ, QWeir, QTotal };
    std::vector<InlineRow> rows;
    std::vector<std::string> flowTypes;
    // Unlike the other tables, inline rows are ordered by [seq] first and by rowid only within it.
    Statement& st = profileRows(ctx, "inline", {}, "[seq], rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    while (st.step()) {
        const Row r = st.row();
        InlineRow row;
        row.natural = static_cast<int>(r.integer("profno")) == ctx.natural();
        row.gateName = r.text("gate name");
        row.gateType = r.text("gateType");
        row.weirShape = r.text("WeirCrestShape");
        for (int i = 0; i <= QTotal; ++i) row.v[i] = r.getSingle(kNumbers[i]);
        // A non-blank gate name on a row of either profile marks the structure as having gates.
        if (!common::trim(row.gateName).empty()) ctx.hasGates = true;
        rows.push_back(row);
        // Kept in a list parallel to `rows` and read back by index in the gate table.
        flowTypes.push_back(r.text("typeFlow"));
    }
    // Without inline rows nothing is written, not even the gate table header.
    if (rows.empty()) return;

    // Each item is a label and value placed at one of four column pairs, so at most four items fit
    // on a line. The item at textIndex prints the given text instead of its number.
    const auto pairs = [&report](const std::vector<std::pair<std::string, std::optional<float>>>& items,
                                 const std::string* textAt = nullptr, int textIndex = -1) {
        const int labels[4] = {1, 25, 50, 75};
        const int values[4] = {15, 40, 65, 90};
        ReportLine line;
        for (std::size_t i = 0; i < items.size(); ++i) {
            line.tab(labels[i]).text(items[i].first).tab(values[i]);
            if (static_cast<int>(i) == textIndex && textAt) line.text(*textAt);
            else line.number(items[i].second);
        }
        report.line(line);
    };
    // Each natural row opens a full block ending with a labelled MinTopRd line. A floodway row
    // adds its MinTopRd under it and closes the block with dashes.
    for (const InlineRow& row : rows) {
        if (row.natural) {
            report.emptyLines(2);
            report.line("INLINE WEIR:");
            report.line("Inline Weir Gate:" + row.gateName);
            pairs({{"Dist IwD:", row.v[DistIwD]}, {"Height:", row.v[Height]}, {"Width", row.v[Width]},
                   {"Invert:", row.v[Invert]}});
            pairs({{"Gate Coeff:", row.v[GateCoeff]}, {"GateType:", {}}, {"TrunExp", row.v[TrunExp]},
                   {"OpenExp:", row.v[OpenExp]}},
                  &row.gateType, 1);
            pairs({{"HeadExp:", row.v[HeadExp]}, {"TrunHght:", row.v[TrunHeight]}, {"Weir Coeff:", row.v[WeirCoeff]},
                   {"WeirShape:", {}}},
                  &row.weirShape, 3);
            report.line(ReportLine().text("GateNumber:").tab(15).number(row.v[NumGate]).tab(25));
            pairs({{"LCntStaU:", row.v[GateStaL]}, {"RCntStaU:", row.v[GateStaR]}, {"LCntStaD", row.v[GateStaL]},
                   {"RCntStaD", row.v[GateStaR]}});
            report.emptyLines(1);
            dashLine(ctx);
            report.line(ReportLine().text("MinTopRd:").tab(15).number(row.v[MinTopRd]));
        } else {
            report.line(ReportLine().tab(15).number(row.v[MinTopRd]));
            dashLine(ctx);
        }
    }
    report.emptyLines(2);
    report.line(ReportLine()
                    .text("Gate ID")
                    .tab(20)
                    .text("Gate #")
                    .tab(30)
                    .text("Open")
                    .tab(40)
                    .text("Gate Q")
                    .tab(50)
                    .text("Q Weir")
                    .tab(60)
                    .text("Q Total")
                    .tab(70)
                    .text("Flow Type"));
    report.line(ReportLine().tab(20).text("Open").tab(30).text("Hght"));
    dashLine(ctx);
    // One gate line per inline row of both profiles, in the same order as the blocks above.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const InlineRow& row = rows[k];
        report.line(ReportLine()
                        .text(row.gateName)
                        .tab(20)
                        .number(row.v[GateOpen])
                        .tab(30)
                        .number(row.v[GateOpenHit])
                        .tab(40)
                        .number(row.v[GateQ])
                        .tab(50)
                        .number(row.v[QWeir])
                        .tab(60)
                        .number(row.v[QTotal])
                        .tab(70)
                        .text(flowTypes[k]));
    }
    dashLine(ctx);
}

namespace {

// Makes two passes over one cached statement, rebinding it for the second. Pass 1 gives each
// natural row a heading and its ineffective flow stations (negative ones blank) and each floodway
// row the encroachment stations. Pass 2 writes the abutment rows.
void bridgeOpenings(StructureContext& ctx, float encL, float encR) {
    CheckReport& report = ctx.report;
    Statement& st = profileRows(ctx, "bridge");
    // Pass 1: ineffective flow and encroachment stations.
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    while (st.step()) {
        const Row r = st.row();
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) {
            report.emptyLines(2);
            openingHead(ctx, false);
            dashLine(ctx);
            report.line(ReportLine()
                            .text("Bridge")
                            .tab(61)
                            .text(stationText(r.single("inEffStaL_Up"), false))
                            .tab(71)
                            .text(stationText(r.single("inEffStaR_Up"), false))
                            .tab(79)
                            .text("U"));
            report.line(ReportLine()
                            .tab(61)
                            .text(stationText(r.single("inEffStaL_Dn"), false))
                            .tab(71)
                            .text(stationText(r.single("inEffStaR_Dn"), false))
                            .tab(79)
                            .text("D"));
        } else {
            report.line(ReportLine().tab(40).number(encL).tab(50).number(encR).tab(79).text("U"));
            report.line(ReportLine().tab(40).number(encL).tab(50).number(encR).tab(79).text("D"));
            dashLine(ctx);
        }
    }
    // Pass 2: abutments.
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    while (st.step()) {
        const Row r = st.row();
        const int profno = static_cast<int>(r.integer("profno"));
        if (profno == ctx.natural()) {
            report.emptyLines(1);
            abutmentHead(ctx, false);
            dashLine(ctx);
            // Only the upstream row of a natural record carries the bridge name; the downstream
            // row is always unnamed.
            abutmentRowFormatted(ctx, r, "U", r.text("bridge name"));
        } else {
            abutmentRowFormatted(ctx, r, "U", {});
        }
        abutmentRowFormatted(ctx, r, "D", {});
        if (profno != 1) dashLine(ctx);
    }
}

// Only the first row writes the heading and, when it is natural, its ineffective flow stations. A
// floodway second row adds the encroachment stations as fixed-format text. Rows after the second
// add nothing to this pass.
void inlineOpenings(StructureContext& ctx, float encL, float encR) {
    CheckReport& report = ctx.report;
    Statement& st = profileRows(ctx, "inline");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    int index = 0;
    while (st.step()) {
        const Row r = st.row();
        const bool natural = static_cast<int>(r.integer("profno")) == ctx.natural();
        if (index == 0) {
            report.emptyLines(2);
            openingHead(ctx, false);
            dashLine(ctx);
            if (natural) {
                report.line(ReportLine()
                                .text("Inline")
                                .tab(61)
                                .text(stationText(r.single("inEffStaL_Up"), true))
                                .tab(71)
                                .text(stationText(r.single("inEffStaR_Up"), true))
                                .tab(79)
                                .text("U"));
                report.line(ReportLine()
                                .tab(61)
                                .text(stationText(r.single("inEffStaL_Dn"), true))
                                .tab(71)
                                .text(stationText(r.single("inEffStaR_Dn"), true))
                                .tab(79)
                                .text("D"));
            }
        } else if (index == 1 && !natural) {
            report.line(ReportLine()
                            .text("Inline")
                            .tab(41)
                            .text(common::formatNumber(encL, "####0.00"))
                            .tab(51)
                            .text(common::formatNumber(encR, "####0.00"))
                            .tab(79)
                            .text("U"));
            report.line(ReportLine()
                            .tab(41)
                            .text(common::formatNumber(encL, "####0.00"))
                            .tab(51)
                            .text(common::formatNumber(encR, "####0.00"))
                            .tab(79)
                            .text("D"));
        }
        ++index;
    }
    // With no inline rows, the abutment header is skipped too.
    if (index == 0) return;
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    bool first = true;
    while (st.step()) {
        const Row r = st.row();
        if (first) {
            dashLine(ctx);
            abutmentHead(ctx, false);
            dashLine(ctx);
            first = false;
        }
        // Every inline row of both profiles gets a U row named by its gate and an unnamed D row,
        // all under one header.
        abutmentRowFormatted(ctx, r, "U", r.text("gate name"));
        abutmentRowFormatted(ctx, r, "D", {});
    }
}

// The lines of one culvert group's ineffective flow and encroachment stations (pass 1 of the
// culvert and multiple-opening blocks uses its own columns).
void culvertGroupRows(StructureContext& ctx, Statement& st, const std::vector<checkdb::Value>& params, float encL,
                      float encR) {
    CheckReport& report = ctx.report;
    st.bindAll(params);
    while (st.step()) {
        const Row r = st.row();
        if (static_cast<int>(r.integer("profno")) != ctx.natural()) {
            report.line(ReportLine().tab(40).number(encL).tab(50).number(encR).tab(79).text("U"));
            report.line(ReportLine().tab(40).number(encL).tab(50).number(encR).tab(79).text("D"));
            dashLine(ctx);
            break;
        }
        report.emptyLines(2);
        openingHead(ctx, false);
        dashLine(ctx);
        report.line(ReportLine()
                        .text("Culvert Group")
                        .tab(61)
                        .text(stationText(r.single("inEffStaL_Up"), false))
                        .tab(71)
                        .text(stationText(r.single("inEffStaR_Up"), false))
                        .tab(79)
                        .text("U"));
        report.line(ReportLine()
                        .tab(61)
                        .text(stationText(r.single("inEffStaL_Dn"), false))
                        .tab(71)
                        .text(stationText(r.single("inEffStaR_Dn"), false))
                        .tab(79)
                        .text("D"));
    }
    // Resets so culvertRowBlocks can bind and step the same statement from its first row.
    st.reset();
}

// Pass 2 of culvert rows: the culvert block of each natural row and the area and abutment
// blocks with the natural and floodway slotList.
void culvertRowBlocks(StructureContext& ctx, Statement& st, const std::vector<checkdb::Value>& params) {
    st.bindAll(params);
    // Starts with one default slot, so a floodway row seen before any natural row pairs with an
    // empty, zero-valued slot.
    std::vector<Slot> slotList(1);
    while (st.step()) {
        const Row r = st.row();
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) {
            culvertBlock(ctx, r);
            // A natural row restarts the list with its own slot. Without a floodway profile its
            // blocks are written at once; otherwise they wait for the floodway row.
            slotList.assign(1, slotOf(r, true));
            if (!ctx.floodwaySet()) {
                areaBlock(ctx, slotList);
                abutmentBlock(ctx, slotList);
            }
        } else {
            // Drops a previous floodway slot and keeps the natural one, so natural N then floodway
            // F gives the blocks [N, F].
            slotList.resize(1);
            slotList.push_back(slotOf(r, true));
            slotList[1].name = slotList[0].name;
            areaBlock(ctx, slotList);
            abutmentBlock(ctx, slotList);
        }
    }
    st.reset();
}

// Follows the same slot pairing as culvertRowBlocks, with bridge data and low-chord blocks in
// place of the culvert and area blocks.
void bridgeRowBlocks(StructureContext& ctx, Statement& st, const std::vector<checkdb::Value>& params) {
    st.bindAll(params);
    std::vector<Slot> slotList(1);
    while (st.step()) {
        const Row r = st.row();
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) {
            ctx.report.emptyLines(1);
            ctx.report.line("BRIDGE:");
            bridgeLines(ctx, r);
            slotList.assign(1, slotOf(r, false));
            if (!ctx.floodwaySet()) {
                lowChordBlock(ctx, slotList);
                abutmentBlock(ctx, slotList);
            }
        } else {
            slotList.resize(1);
            slotList.push_back(slotOf(r, false));
            lowChordBlock(ctx, slotList);
            abutmentBlock(ctx, slotList);
        }
    }
    st.reset();
}

void culvertOpenings(StructureContext& ctx, float encL, float encR) {
    // Culvert rows with a group of 0 or below are never listed. Groups run from 1 to groupCount,
    // so a groupCount of 0 writes nothing.
    Statement& st = profileRows(ctx, "culvert", " AND [group] > 0 AND [group]=?");
    for (int k = 1; k <= ctx.groupCount; ++k) {
        // The group number binds the "?" of the extra condition, after the five standard
        // parameters.
        const std::vector<checkdb::Value> params{ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway(), k};
        culvertGroupRows(ctx, st, params, encL, encR);
        culvertRowBlocks(ctx, st, params);
    }
}

// The openings of one kind of a multiple opening: the multiopen rows of the group, then the
// bridge or culvert rows of that group.
void multipleOpenings(StructureContext& ctx, float encL, float encR, bool bridges) {
    CheckReport& report = ctx.report;
    const int count = bridges ? ctx.bridgeGroupCount : ctx.culvertGroupCount;
    // LTRIM lets an openType with leading blanks still match "Bridge%" or "Culvert%". The group
    // number comes last, after the pattern.
    Statement& opening = profileRows(ctx, "multiopen", " AND LTRIM([openType]) LIKE ? ESCAPE '\\' AND [group_up]=?");
    Statement& members = profileRows(ctx, bridges ? "bridge" : "culvert", " AND [group_up]=?");
    const std::string pattern = bridges ? "Bridge%" : "Culvert%";
    for (int k = 1; k <= count; ++k) {
        opening.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway(), pattern, k});
        while (opening.step()) {
            const Row r = opening.row();
            // The first floodway row writes the up and down opening stations with the encroachment
            // stations, then ends the group's opening list.
            if (static_cast<int>(r.integer("profno")) != ctx.natural()) {
                for (const char* side : {"up", "dn"}) {
                    const std::string s = side;
                    report.line(ReportLine()
                                    .tab(19)
                                    .number(r.getSingle("staleft-" + s))
                                    .tab(29)
                                    .number(r.getSingle("staright-" + s))
                                    .tab(39)
                                    .number(encL)
                                    .tab(49)
                                    .number(encR)
                                    .tab(79)
                                    .text(s == "up" ? "U" : "D"));
                }
                dashLine(ctx);
                break;
            }
            report.emptyLines(1);
            openingHead(ctx, true);
            dashLine(ctx);
            report.line(ReportLine()
                            .text(r.text("openType") + " " + common::trim(std::to_string(r.integer("group_up"))))
                            .tab(19)
                            .number(r.getSingle("staleft-up"))
                            .tab(29)
                            .number(r.getSingle("staright-up"))
                            .tab(59)
                            .text(stationText(r.single("InEffStaL_Up"), false))
                            .tab(69)
                            .text(stationText(r.single("InEffStaR_Up"), false))
                            .tab(79)
                            .text("U"));
            report.line(ReportLine()
                            .tab(19)
                            .number(r.getSingle("staleft-dn"))
                            .tab(29)
                            .number(r.getSingle("staright-dn"))
                            .tab(59)
                            .text(stationText(r.single("InEffStaL_Dn"), false))
                            .tab(69)
                            .text(stationText(r.single("InEffStaR_Dn"), false))
                            .tab(79)
                            .text("D"));
        }
        // Resets before the member rows of the same group are listed.
        opening.reset();
        const std::vector<checkdb::Value> params{ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway(), k};
        if (bridges) bridgeRowBlocks(ctx, members, params);
        else culvertRowBlocks(ctx, members, params);
    }
}

}  // namespace

// The encroachment stations are read once and shared by every table. A multiple opening lists its
// bridge groups before its culvert groups, and any other type writes no opening table.
void writeOpeningTables(StructureContext& ctx) {
    const auto [encL, encR] = encroachmentStations(ctx);
    if (ctx.type == "Bridge") bridgeOpenings(ctx, encL, encR);
    else if (ctx.type == "Inline") inlineOpenings(ctx, encL, encR);
    else if (ctx.type == "Culvert") culvertOpenings(ctx, encL, encR);
    else if (ctx.type == "MultiOpen") {
        multipleOpenings(ctx, encL, encR, true);
        multipleOpenings(ctx, encL, encR, false);
    }
}

// Lists bridge rows, then culvert rows, for both profiles. The name is written only on natural
// rows, so a floodway line reads as the continuation of the row above it.
void writeFlowDistribution(StructureContext& ctx) {
    CheckReport& report = ctx.report;
    report.emptyLines(2);
    report.line(ReportLine()
                    .text("Name")
                    .tab(15)
                    .text("Q Total.")
                    .tab(25)
                    .text("Q Struc")
                    .tab(35)
                    .text("Q Weir")
                    .tab(45)
                    .text("Selected Method")
                    .tab(65)
                    .text("Flow Type"));
    dashLine(ctx);
    Statement& bridges = profileRows(ctx, "bridge");
    bridges.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    while (bridges.step()) {
        const Row r = bridges.row();
        ReportLine line;
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) line.text(r.text("bridge name"));
        line.tab(14).number(r.getSingle("qTotal")).tab(24).number(r.getSingle("qBridge")).tab(34).number(
            r.getSingle("qWeir"));
        line.tab(45).text(r.text("brSelMthd")).tab(65).text(r.text("typeFlow"));
        report.line(line);
    }
    Statement& culverts = profileRows(ctx, "culvert");
    culverts.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    while (culverts.step()) {
        const Row r = culverts.row();
        ReportLine line;
        if (static_cast<int>(r.integer("profno")) == ctx.natural()) line.text(r.text("name"));
        // Culvert lines leave the Q Total column empty and put the solution criterion under
        // "Selected Method".
        line.tab(24).number(r.getSingle("culv q")).tab(34).number(r.getSingle("qWeir"));
        line.tab(45).text(r.text("criteria")).tab(65).text(r.text("typeFlow"));
        report.line(line);
    }
    dashLine(ctx);
}

}  // namespace hydrovet::checks::structure
