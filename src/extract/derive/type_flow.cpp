/*
 * Classifies the flow through each bridge and culvert for every profile, then derives the ratios
 * around each bridge that guide the contraction and expansion coefficients. The two rule functions
 * are pure and work on one row each. typeFlow walks the structures listed in `tmp`, uses
 * SectionFinder to find the bounding sections, reads energy and water surface from `cs`, and
 * writes the rule results into `bridge` and `culvert`. brCcCe then reads that stored `typeFlow`
 * together with top widths, Froude numbers and depths, and writes the ratios into `cs`, so
 * computeTypeFlow has to run before computeBrCcCe. Each entry point opens its own database and
 * reaches commit only when no exception was thrown.
 */
#include "extract/derive/type_flow.h"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "checkdb/database.h"
#include "common/text.h"
#include "extract/derive/abutment_geometry.h"
#include "extract/derive/post_process.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Transaction;
using checkdb::Value;
using platform::Icon;

// The checks run in order and the first match wins. Example: u = 100, t = 103, eg3 = 101, d =
// 99.5, ws2 = 98. Then eg3 is not below u, eg3 ≤ t holds and d > ws2 holds, so the result is
// "Sluicegate Pressure Flow". A top of road of exactly zero counts as unknown.
std::string bridgeTypeFlow(const BridgeFlowInput& in) {
    if (in.t == 0.0f || !in.upstreamAbutments || !in.downstreamAbutments) return "UNKNOWN";
    if (in.eg3 < in.u) return in.eg3 <= in.t ? "Low Flow" : "Low and Weir Flow";
    if (in.eg3 <= in.t) return in.d > in.ws2 ? "Sluicegate Pressure Flow" : "Submerged Pressure Flow";
    return in.d > in.ws2 ? "Sluicegate Pressure and Weir Flow" : "Submerged Pressure and Weir Flow";
}

// Two rule sets are used. When the barrel area is known, x = q / (a·√r) decides. Otherwise the
// headwater ratio h decides.
std::string culvertTypeFlow(const CulvertFlowInput& in) {
    if (in.t == 0.0f || !in.upstreamAbutments || !in.downstreamAbutments) return "UNKNOWN";
    // A fully blocked barrel has no rise left to compare the headwater with.
    if (!(in.r > 0.0f)) return "UNKNOWN";
    // The inlet is unsubmerged while the upstream low chord stands above the water surface inside
    // the barrel at the inlet.
    const bool inletUnsubmerged = in.u > in.wsIn;
    const bool outletFree = in.d > in.wsOut;
    const bool bothSubmerged = !inletUnsubmerged && !outletFree;
    // Any of the three other combinations: unsubmerged/free, unsubmerged/submerged, submerged/free.
    const bool partly = !bothSubmerged;
    const float eg3 = in.eg3, u = in.u, t = in.t;
    // A positive area is also required, so x is never divided by zero. r > 0 is already guaranteed
    // above.
    if (in.a != kNotDetermined && in.a > 0.0f) {
        // Example: q = 200, a = 25, r = 4 gives x = 200 / (25·2) = 4. Exactly 4 satisfies neither
        // x < 4 nor x > 4, so only the eg3 < u and bothSubmerged branches can then classify, and
        // anything else falls through to "UNKNOWN".
        const float x = in.q / (in.a * std::sqrt(in.r));
        // The conditions overlap, so their order matters: eg3 < u with eg3 ≤ t returns "Low Flow"
        // even when both ends are submerged.
        if ((eg3 < u && eg3 <= t) || (eg3 <= t && x < 4.0f && partly)) return "Low Flow";
        if (eg3 <= t && (bothSubmerged || (x > 4.0f && partly))) return "Pressure Flow";
        if ((eg3 < u && eg3 > t) || (eg3 > t && x < 4.0f && partly)) return "Low and Weir Flow";
        if (eg3 > t && (bothSubmerged || (x > 4.0f && partly))) return "Pressure and Weir Flow";
        return "UNKNOWN";
    }
    // h is the energy above the barrel bottom (u − r) in rises. Example: u = 105, r = 4, eg3 = 106
    // gives h = (106 − 101) / 4 = 1.25 ≥ 1.2, which is pressure flow.
    const float h = (eg3 - (u - in.r)) / in.r;
    if (bothSubmerged) return eg3 <= t ? "Pressure Flow" : "Pressure and Weir Flow";
    if (eg3 <= t) return h >= 1.2f ? "Pressure Flow" : "Low Flow";
    return h >= 1.2f ? "Pressure and Weir Flow" : "Low and Weir Flow";
}

namespace {

// kind is trimmed and upper-cased. oddEven stays empty when the column is null.
struct StructureRow {
    std::string river, reach, kind;
    float rs;
    std::optional<std::int64_t> oddEven;
};

std::vector<StructureRow> structures(Database& db, const char* sql) {
    std::vector<StructureRow> rows;
    auto st = db.prepare(sql);
    while (st.step()) {
        const auto r = st.row();
        rows.push_back({r.text("River_id"), r.text("Reach_id"), common::toUpper(common::trim(r.text("Struc"))),
                        r.single("RS"), r.getInt("oddEven")});
    }
    return rows;
}

// Abutments count as missing only when both stations hold kNotDetermined; one found station is
// enough.
bool abutmentsFound(float left, float right) { return !(left == kNotDetermined && right == kNotDetermined); }

void typeFlow(Database& db, const app::WorkingState& state) {
    const auto rows = structures(
        db, "SELECT River_id, Reach_id, RS, Struc, oddEven FROM tmp WHERE Struc <> ' ' ORDER BY oddEven, rowid");
    SectionFinder finder(db);
    auto csValue = db.prepare(
        "SELECT [eg El], wSel FROM cs WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? "
        "ORDER BY rowid LIMIT 1");
    auto bridges = db.prepare(
        "SELECT rowid, mxLoCdU, mxLoCdD, MinTopRd, LAbutStU, RAbutStU, LAbutStD, RAbutStD FROM bridge "
        "WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? ORDER BY rowid");
    auto culverts = db.prepare(
        "SELECT rowid, mxLoCdU, mxLoCdD, MinTopRd, LAbutStU, RAbutStU, LAbutStD, RAbutStD, area, rise, [culv q], "
        "[culv ws in], [culv ws out] FROM culvert WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? "
        "ORDER BY rowid");
    auto writeBridge = db.prepare("UPDATE bridge SET typeFlow = ? WHERE rowid = ?");
    auto writeCulvert = db.prepare("UPDATE culvert SET typeFlow = ? WHERE rowid = ?");

    for (const auto& s : rows) {
        const auto sections = finder.find(s.river, s.reach, s.rs, s.oddEven);
        // Both Section 3 (energy) and Section 2 (water surface) are required; a structure missing
        // either gets no typeFlow for any profile.
        if (!sections[3] || !sections[2]) continue;
        // MULTIOPEN counts as both kinds, so its bridge and culvert rows are both classified.
        const bool bridgeKind = s.kind == "BRIDGE" || s.kind == "MULTIOPEN";
        const bool culvertKind = s.kind == "CULVERT" || s.kind == "MULTIOPEN";
        for (std::int64_t i = 1; i <= state.profileCount; ++i) {
            std::optional<float> eg3, ws2;
            // The same statement is used twice: eg3 comes from column 0 at Section 3, and ws2 from
            // column 1 at Section 2. It is reset after the second lookup so that the next profile
            // can bind again.
            csValue.bindAll({s.river, s.reach, *sections[3], i});
            if (csValue.step()) eg3 = csValue.row().getSingle(0);
            csValue.bindAll({s.river, s.reach, *sections[2], i});
            if (csValue.step()) ws2 = csValue.row().getSingle(1);
            csValue.reset();
            if (!eg3 || !ws2) continue;  // the profile has no result at a bounding section

            // Results are collected first and written only after the reading statement is reset,
            // so no UPDATE runs while that SELECT on the same table is still stepping.
            std::vector<std::pair<std::int64_t, std::string>> results;
            if (bridgeKind) {
                bridges.bindAll({s.river, s.reach, s.rs, i});
                while (bridges.step()) {
                    const auto r = bridges.row();
                    // Aggregate order follows BridgeFlowInput: eg3, ws2, u (upstream low chord), d
                    // (downstream low chord), t (top of road).
                    BridgeFlowInput in{*eg3, *ws2, r.single("mxLoCdU"), r.single("mxLoCdD"), r.single("MinTopRd")};
                    in.upstreamAbutments = abutmentsFound(r.single("LAbutStU"), r.single("RAbutStU"));
                    in.downstreamAbutments = abutmentsFound(r.single("LAbutStD"), r.single("RAbutStD"));
                    results.emplace_back(r.integer("rowid"), bridgeTypeFlow(in));
                }
                bridges.reset();
                for (const auto& [rowid, text] : results) writeBridge.bindAll({text, rowid}).run();
            }
            // Cleared so that, for a MULTIOPEN structure, the bridge results are not written again
            // into `culvert`.
            results.clear();
            if (culvertKind) {
                culverts.bindAll({s.river, s.reach, s.rs, i});
                while (culverts.step()) {
                    const auto r = culverts.row();
                    CulvertFlowInput in{*eg3,
                                        r.single("mxLoCdU"),
                                        r.single("mxLoCdD"),
                                        r.single("MinTopRd"),
                                        r.single("area"),
                                        r.single("rise"),
                                        r.single("culv q"),
                                        r.single("culv ws in"),
                                        r.single("culv ws out")};
                    in.upstreamAbutments = abutmentsFound(r.single("LAbutStU"), r.single("RAbutStU"));
                    in.downstreamAbutments = abutmentsFound(r.single("LAbutStD"), r.single("RAbutStD"));
                    results.emplace_back(r.integer("rowid"), culvertTypeFlow(in));
                }
                culverts.reset();
                for (const auto& [rowid, text] : results) writeCulvert.bindAll({text, rowid}).run();
            }
        }
    }
}

// Only `tmp` rows whose Struc equals 'Bridge' are processed. For each profile the width ratio goes
// into cc, the expansion value into ce, and the Froude ratio into fc2_fc1. The values are written
// to the cs rows of all found sections and of the bridge itself.
void brCcCe(Database& db, const app::WorkingState& state) {
    const auto rows = structures(
        db, "SELECT River_id, Reach_id, RS, Struc, oddEven FROM tmp WHERE Struc = 'Bridge' ORDER BY rowid");
    SectionFinder finder(db);
    auto depths = db.prepare(
        "SELECT [hydro dpth lob], [hydro dpth chl], [hydro dpth rob] FROM cs WHERE river_id = ? AND reach_id = ? "
        "AND rs = ? AND profNo = ? ORDER BY rowid LIMIT 1");
    auto outputs = db.prepare(
        "SELECT rs, struc, Froude, topwdthAct FROM hydrovet WHERE river_id = ? AND reach_id = ? "
        "AND rs IN (?, ?, ?, ?, ?) AND profNo = ? ORDER BY rowid");
    auto bridge = db.prepare(
        "SELECT typeFlow, LAbutStU, RAbutStU FROM bridge WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "AND profNo = ? ORDER BY rowid LIMIT 1");
    // A ratio that cannot be computed for a profile (no Section 4 or no top width there, no
    // abutments, no Section 2 or 1, no Froude number) leaves its field as it is: a marker there
    // would read as a value in the NT table and report.
    auto write = db.prepare(
        "UPDATE cs SET cc = COALESCE(?, cc), ce = COALESCE(?, ce), dob_dc = ?, fc2_fc1 = COALESCE(?, fc2_fc1) "
        "WHERE river_id = ? AND reach_id = ? AND rs IN (?, ?, ?, ?, ?) AND profNo = ?");
    const auto orNull = [](std::optional<float> v) { return v ? Value(*v) : Value(); };

    using OptF = std::optional<float>;
    for (const auto& s : rows) {
        const auto sec = finder.find(s.river, s.reach, s.rs, s.oddEven);
        // Missing sections become NULL values in the IN lists below. A NULL there never matches,
        // so the queries and the update still work with only some of the sections found.
        if (!sec[1] && !sec[2] && !sec[3] && !sec[4]) continue;
        const auto station = [&](int k) { return sec[k] ? Value(*sec[k]) : Value(); };
        const Value s4 = station(4), s3 = station(3), s2 = station(2), s1 = station(1);
        for (std::int64_t i = 1; i <= state.profileCount; ++i) {
            // Depths at Section 1.
            float dob = 0.0f, dc = 0.0f;
            if (sec[1]) {
                depths.bindAll({s.river, s.reach, *sec[1], i});
                if (depths.step()) {
                    const auto r = depths.row();
                    const auto lob = r.getSingle(0);
                    const auto chl = r.getSingle(1);
                    if (lob && chl) {
                        // dob averages the left and right overbank depths, with a missing right
                        // depth counted as 0. Example: lob 2 and no rob gives dob = 1.
                        dob = (*lob + r.getSingle(2).value_or(0.0f)) / 2.0f;
                        dc = *chl;
                    }
                }
                depths.reset();
            }
            // Top widths and Froude numbers of this profile; none is carried from another one.
            OptF topWidth4, froude2, froude1, openingWidth;
            // Binds the five stations (4, 3, 2, 1, the bridge) and then the profile, in the order
            // of the IN list.
            outputs.bindAll({s.river, s.reach, s4, s3, s2, s1, s.rs, i});
            while (outputs.step()) {
                const auto r = outputs.row();
                const float rs = r.single("rs");
                // Rows are matched by exact float equality with the section stations. The bridge
                // opening width is taken only from the bridge's own row whose struc contains
                // "-Up".
                if (sec[4] && rs == *sec[4]) topWidth4 = r.getSingle("topwdthAct");
                if (sec[2] && rs == *sec[2]) froude2 = r.getSingle("Froude");
                if (sec[1] && rs == *sec[1]) froude1 = r.getSingle("Froude");
                if (rs == s.rs && common::contains(r.text("struc"), "-Up")) openingWidth = r.getSingle("topwdthAct");
            }
            outputs.reset();
            std::string typeFlow;
            OptF leftAbutment, rightAbutment;
            bridge.bindAll({s.river, s.reach, s.rs, i});
            if (bridge.step()) {
                const auto r = bridge.row();
                typeFlow = r.text("typeFlow");
                leftAbutment = r.getSingle("LAbutStU");
                rightAbutment = r.getSingle("RAbutStU");
            }
            bridge.reset();

            OptF ratio;
            // For low flows the width ratio is the opening width over the Section 4 top width.
            // Otherwise it is the span between the upstream abutments. Example: abutments 150 and
            // 250 with a top width of 400 give 0.25.
            if (sec[4] && topWidth4 && *topWidth4 != 0.0f) {
                // "Low and Weir Flow" takes its width from the top widths as "Low Flow" does.
                const bool low = common::contains(typeFlow, "Low Flow") || common::contains(typeFlow, "Low and Weir Flow");
                if (low) {
                    if (openingWidth) ratio = *openingWidth / *topWidth4;
                } else if (leftAbutment && rightAbutment && *leftAbutment != kNotDetermined &&
                           *rightAbutment != kNotDetermined) {
                    ratio = (*rightAbutment - *leftAbutment) / *topWidth4;
                }
            }
            // Without a Section 1 channel depth or a nonzero Froude number there, nothing is
            // written for this profile, including the width ratio.
            if (dc == 0.0f || !froude1 || *froude1 == 0.0f) continue;
            OptF expansion, froudeRatio;
            const float depthRatio = dob / dc;
            if (froude2) froudeRatio = *froude2 / *froude1;
            // Example: a depth ratio of 0.25 and a Froude ratio of 2 give 0.57·0.25 − 0.09 +
            // 0.075·2 = 0.2025. The value is computed in double and stored as float.
            if (sec[2] && sec[1] && froudeRatio)
                expansion = static_cast<float>(0.57 * static_cast<double>(depthRatio) - 0.09 +
                                               0.075 * static_cast<double>(*froudeRatio));
            // dob_dc is always overwritten. The other three fields keep their old value when the
            // bound value is NULL.
            write
                .bindAll({orNull(ratio), orNull(expansion), depthRatio, orNull(froudeRatio), s.river, s.reach, s4, s3,
                          s2, s1, s.rs, i})
                .run();
        }
    }
}

}  // namespace

// On failure the error is shown and commit is never reached.
bool computeTypeFlow(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction transaction(db);
        typeFlow(db, state);
        transaction.commit();
        return false;
    } catch (const std::exception&) {
        ui.message("ERROR: computeTypeFlow()", Icon::Critical);
        return true;
    }
}

// Same pattern as computeTypeFlow, but the return value is 0 on success and −1 on failure.
int computeBrCcCe(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction transaction(db);
        brCcCe(db, state);
        transaction.commit();
        return 0;
    } catch (const std::exception&) {
        ui.message("ERROR: computeBrCcCe()", Icon::Critical);
        return -1;
    }
}

}  // namespace hydrovet::extract
