// INEFFECTIVE FLOW CHECK of a structure, natural profile: how the ineffective flow areas at
// Sections 3 and 2 fit the type of flow through each opening (ST IF 01 to 09), and whether the
// bounding sections behave as the type of flow requires (ST GD 05 to 07).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::formatNumber;
using common::singleText;

namespace {

// The flow type of one opening, as read from its typeFlow text; None means no known keyword was
// found.
enum class FlowKind { None, Weir, Low, Pressure, Gate };

// Matching is by substring, in the order Weir, Low, Pressure, Gate. A text holding both "Weir" and
// "Low" therefore yields Weir.
FlowKind flowKindOf(const std::string& typeFlow) {
    if (common::contains(typeFlow, "Weir")) return FlowKind::Weir;
    if (common::contains(typeFlow, "Low")) return FlowKind::Low;
    if (common::contains(typeFlow, "Pressure")) return FlowKind::Pressure;
    if (common::contains(typeFlow, "Gate")) return FlowKind::Gate;
    return FlowKind::None;
}

// One opening's values: a bridge, an inline weir, a culvert group or one opening of a
// multiple-opening structure. The U and D suffixes are the upstream and downstream sides. multiple
// and the stag fields are set only for MultiOpen openings.
struct Opening {
    std::string name;
    bool multiple = false;
    float mxLoCdU = 0, mxLoCdD = 0;
    float LAbutStU = 0, LAbutStD = 0, RAbutStU = 0, RAbutStD = 0;
    float LIneffU = 0, LIneffD = 0, RIneffU = 0, RIneffD = 0;
    float stagLU = 0, stagRU = 0, stagLD = 0, stagRD = 0;
    float mnTpRd = 0, MinTopRd = 0;
    float LmnTpRdU = 0, LmnTpRdD = 0, RmnTpRdU = 0, RmnTpRdD = 0;
    float LIfCompU = 0, LIfCompD = 0, RIfCompU = 0, RIfCompD = 0;
    FlowKind kind = FlowKind::None;
};

// The fields every opening takes from its own row of `bridge`, `culvert` or `inline`.
void readCommon(Opening& o, const Row& r) {
    o.mxLoCdU = r.single("mxLoCdU");
    o.mxLoCdD = r.single("mxLoCdD");
    o.LAbutStU = r.single("LAbutStU");
    o.LAbutStD = r.single("LAbutStD");
    o.RAbutStU = r.single("RAbutStU");
    o.RAbutStD = r.single("RAbutStD");
    o.LIneffU = r.single("inEffStaL_Up");
    o.RIneffU = r.single("inEffStaR_Up");
    o.LIneffD = r.single("inEffStaL_Dn");
    o.RIneffD = r.single("inEffStaR_Dn");
    o.mnTpRd = r.single("mnTpRd");
    o.MinTopRd = r.single("MinTopRd");
    o.LmnTpRdU = r.single("LmnTpRdU");
    o.LmnTpRdD = r.single("LmnTpRdD");
    o.RmnTpRdU = r.single("RmnTpRdU");
    o.RmnTpRdD = r.single("RmnTpRdD");
    o.LIfCompU = r.single("LIfStaCompU");
    o.LIfCompD = r.single("LIfStaCompD");
    o.RIfCompU = r.single("RIfStaCompU");
    o.RIfCompD = r.single("RIfStaCompD");
    // kind is the only field derived rather than copied; an unrecognised typeFlow leaves it as
    // None.
    o.kind = flowKindOf(r.text("typeFlow"));
}

// Builds a natural-profile SELECT * on `table` with an optional extra condition and ordering. The
// caller must bind river, reach, rs and the natural profile, followed by any parameter that
// `extra` adds.
Statement& naturalRows(StructureContext& ctx, const std::string& table, const std::string& extra = {},
                       const std::string& order = "rowid") {
    Statement& st = ctx.db.cached("SELECT * FROM " + table +
                                  " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=?" + extra +
                                  " ORDER BY " + order);
    return st;
}

// Builds the openings of the structure according to ctx.type; any other type returns an empty
// list, and the whole check then does nothing.
std::vector<Opening> readOpenings(StructureContext& ctx) {
    std::vector<Opening> openings;
    // A bridge or inline structure yields at most one opening, taken from its first
    // natural-profile row and named after the type.
    if (ctx.type == "Bridge" || ctx.type == "Inline") {
        Statement& st = naturalRows(ctx, ctx.type == "Bridge" ? "bridge" : "inline");
        st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
        if (st.step()) {
            Opening o;
            o.name = ctx.type;
            readCommon(o, st.row());
            openings.push_back(o);
        }
        st.reset();
    } else if (ctx.type == "Culvert") {
        // Culvert groups are listed in the order of their first row, via MIN(rowid).
        std::vector<std::int64_t> groups;
        Statement& distinct = ctx.db.cached(
            "SELECT [group] FROM culvert WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? "
            "GROUP BY [group] ORDER BY MIN(rowid)");
        distinct.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
        while (distinct.step()) groups.push_back(distinct.row().integer("group"));
        // Within a group, rows come in [rise] order, so the non-aggregated fields end up taken
        // from the last row by rise.
        Statement& st = naturalRows(ctx, "culvert", " AND [group]=?", "[rise], rowid");
        for (const std::int64_t group : groups) {
            st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), group});
            std::optional<Opening> o;
            float mxU = 0, mxD = 0, lU = 0, lD = 0, rU = 0, rD = 0;
            while (st.step()) {
                const Row r = st.row();
                Opening next;
                readCommon(next, r);
                // The group's low chords and left abutments are minimums and its right abutments
                // are maximums over its rows. For example, mxLoCdU values 10 and 12 give 10, and
                // RAbutStU values 50 and 55 give 55. Every other field comes from the last row.
                if (!o) {
                    mxU = next.mxLoCdU, mxD = next.mxLoCdD, lU = next.LAbutStU, lD = next.LAbutStD;
                    rU = next.RAbutStU, rD = next.RAbutStD;
                } else {
                    mxU = std::min(mxU, next.mxLoCdU), mxD = std::min(mxD, next.mxLoCdD);
                    lU = std::min(lU, next.LAbutStU), lD = std::min(lD, next.LAbutStD);
                    rU = std::max(rU, next.RAbutStU), rD = std::max(rD, next.RAbutStD);
                }
                o = next;
            }
            // A group whose rows do not come back for this profile adds no opening.
            if (!o) continue;
            o->mxLoCdU = mxU, o->mxLoCdD = mxD, o->LAbutStU = lU, o->LAbutStD = lD, o->RAbutStU = rU,
            o->RAbutStD = rD;
            o->name = "Culvert Group " + std::to_string(group);
            openings.push_back(*o);
        }
    } else if (ctx.type == "MultiOpen") {
        // One opening of a multiple-opening structure, its group_up number, and whether its
        // members are culverts or bridges.
        struct MultiRow {
            Opening o;
            std::int64_t group;
            bool culverts;
        };
        std::vector<MultiRow> rows;
        Statement& st = naturalRows(ctx, "multiopen");
        st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
        while (st.step()) {
            const Row r = st.row();
            MultiRow m;
            m.group = r.integer("group_up");
            const std::string type = r.text("openType");
            // openType decides the member table: text containing "Culvert" reads culvert rows, and
            // anything else reads bridge rows.
            m.culverts = common::contains(type, "Culvert");
            m.o.multiple = true;
            m.o.name = type + " " + std::to_string(m.group);
            m.o.LAbutStU = r.single("LAbutStU");
            m.o.LAbutStD = r.single("LAbutStD");
            m.o.RAbutStU = r.single("RAbutStU");
            m.o.RAbutStD = r.single("RAbutStD");
            m.o.LIneffU = r.single("InEffStaL_Up");
            m.o.RIneffU = r.single("InEffStaR_Up");
            m.o.LIneffD = r.single("InEffStaL_Dn");
            m.o.RIneffD = r.single("InEffStaR_Dn");
            m.o.stagLU = r.single("staleft-up");
            m.o.stagRU = r.single("staright-up");
            m.o.stagLD = r.single("staleft-dn");
            m.o.stagRD = r.single("staright-dn");
            // mnTpRd takes the higher of the upstream and downstream minimum top of road.
            m.o.mnTpRd = std::max(r.single("MnTpRdU"), r.single("MnTpRdD"));
            rows.push_back(m);
        }
        // Members of each opening are read from the chosen table by group_up. The low chords are
        // minimums over the members, while kind, the computed stations, MinTopRd and the side
        // minimum tops come from the last member row.
        for (MultiRow& m : rows) {
            Statement& members = naturalRows(ctx, m.culverts ? "culvert" : "bridge", " AND [group_up]=?");
            members.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), m.group});
            bool first = true;
            while (members.step()) {
                const Row r = members.row();
                Opening member;
                readCommon(member, r);
                m.o.mxLoCdU = first ? member.mxLoCdU : std::min(m.o.mxLoCdU, member.mxLoCdU);
                m.o.mxLoCdD = first ? member.mxLoCdD : std::min(m.o.mxLoCdD, member.mxLoCdD);
                m.o.kind = member.kind;
                m.o.LIfCompU = member.LIfCompU, m.o.LIfCompD = member.LIfCompD;
                m.o.RIfCompU = member.RIfCompU, m.o.RIfCompD = member.RIfCompD;
                m.o.MinTopRd = member.MinTopRd;
                m.o.LmnTpRdU = member.LmnTpRdU, m.o.LmnTpRdD = member.LmnTpRdD;
                m.o.RmnTpRdU = member.RmnTpRdU, m.o.RmnTpRdD = member.RmnTpRdD;
                first = false;
            }
            // An opening with no member rows is still added, with zero low chords and
            // FlowKind::None.
            openings.push_back(m.o);
        }
    }
    return openings;
}

// Natural-profile values of the four sections (0 where a section or its row is missing).
struct SectionValues {
    float wsel[5]{}, velHead[5]{}, critWs[5]{}, egel[5]{}, topWidth[5]{}, minCh[5]{};
};

// Fills indexes 1 to 4 from the first cs row and the first hydrovet row of each present section.
// Index 0 and any section that is absent or lacks a row stay 0.
SectionValues readSectionValues(StructureContext& ctx) {
    SectionValues v;
    Statement& cs = ctx.db.cached(
        "SELECT [wsel], [vel head], [crit ws], [eg el] FROM cs WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND "
        "[profno]=? ORDER BY [seq], rowid");
    Statement& hv = ctx.db.cached(
        "SELECT [topwdthAct], [minChEl] FROM hydrovet WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? "
        "ORDER BY [seq], rowid");
    for (int i = 1; i <= 4; ++i) {
        const float station = ctx.sectionStations[static_cast<std::size_t>(i)];
        if (station == kNoSection) continue;
        cs.bindAll({ctx.river, ctx.reach, station, ctx.natural()});
        if (cs.step()) {
            const Row r = cs.row();
            v.wsel[i] = r.single("wsel");
            v.velHead[i] = r.single("vel head");
            v.critWs[i] = r.single("crit ws");
            v.egel[i] = r.single("eg el");
        }
        cs.reset();
        hv.bindAll({ctx.river, ctx.reach, station, ctx.natural()});
        if (hv.step()) {
            v.topWidth[i] = hv.row().single("topwdthAct");
            v.minCh[i] = hv.row().single("minChEl");
        }
        hv.reset();
    }
    return v;
}

// A station is usable only if it is neither the no-area sentinel nor the not-determined sentinel.
bool valid(float station) { return station != kNoIneffArea && station != kNotDetermined; }

// Returns the phrase naming which stations are undetermined, or an empty string when both are
// known. ST IF 01 uses that empty result to stay silent.
std::string missingText(float left, float right) {
    if (left == kNotDetermined && right == kNotDetermined) return "left and right ineffective flow stations were";
    if (left == kNotDetermined) return "left ineffective flow station was";
    if (right == kNotDetermined) return "right ineffective flow station was";
    return {};
}

// Applies the ineffective flow and section tests to one opening at a time. The section values it
// holds by reference must outlive it, and at() is also used by ineffFlowCheck for ST IF 09.
class IneffJudge {
public:
    IneffJudge(StructureContext& ctx, const SectionValues& v) : ctx_(ctx), v_(v) {}

    // The location line and message at Section `section` with the phrase after its station.
    void at(int section, std::string_view phrase, std::string_view code, const std::vector<std::string>& text) {
        const float station = ctx_.sectionStations[static_cast<std::size_t>(section)];
        ctx_.message(code, text, locationText(11, singleText(station) + std::string(phrase)), station, section);
    }

    // The opening is taken by value because its station fields are rewritten below. up, down and
    // flow belong to the caller and carry over between openings: for multiple openings, up and
    // down are only ever set true, and flow keeps the previous opening's text when kind is None.
    void judge(Opening o, bool& up, bool& down, std::string& flow) {
        // A zero station is treated as not determined. For example, LIneffU 0 becomes
        // kNotDetermined, so missingText reports the left station as missing.
        for (float* station : {&o.LIneffU, &o.LIneffD, &o.RIneffU, &o.RIneffD})
            if (*station == 0.0f) *station = kNotDetermined;
        if (o.multiple) {
            // In a multiple-opening structure, a side counts only when the section's top width
            // exceeds the opening's abutment span. For example, top width 300 with abutments at
            // 100 and 250 gives 300 > 150, so up is true.
            if (v_.topWidth[3] > o.RAbutStU - o.LAbutStU) up = true;
            if (v_.topWidth[2] > o.RAbutStD - o.LAbutStD) down = true;
        } else {
            up = down = true;
        }
        switch (o.kind) {
        case FlowKind::Pressure: flow = "Pressure flow"; break;
        case FlowKind::Gate: flow = "Gate flow"; break;
        case FlowKind::Low: flow = "Low flow"; break;
        case FlowKind::Weir: flow = "Weir flow"; break;
        case FlowKind::None: break;
        }
        const float egel3 = v_.egel[3];

        // Missing ineffective flow stations while the flow stays under the road.
        const std::string missingU = missingText(o.LIneffU, o.RIneffU);
        const std::string missingD = missingText(o.LIneffD, o.RIneffD);
        // EGEL 3 at or below MinTopRd means the flow stays under the road, so missing stations on
        // that side produce ST IF 01.
        if (up && egel3 <= o.MinTopRd && !missingU.empty())
            at(3, " This is Section 3", "ST IF 01",
               {"Pressure or low flow occurs at " + o.name, "However, " + missingU + " not considered at Section 3.",
                "The ineffective flow station(s) and elevations should be inserted."});
        if (down && egel3 <= o.MinTopRd && !missingD.empty())
            at(2, " This is Section 2", "ST IF 01",
               {"Pressure or low flow occurs at " + o.name, "However, " + missingD + " not considered at Section 2.",
                "The ineffective flow station(s) and elevations should be inserted."});

        // Elevations of the areas outside the opening.
        if (o.LIneffU != o.RIneffU) {
            // For a single opening, an area counts as left when it ends at or left of the left
            // station, and as right when it starts at or right of the right station; the station
            // must be usable in both cases.
            for (const IneffArea& a : ctx_.ineff3) {
                bool left, right;
                if (o.multiple) {
                    left = (within(a.left, o.stagLU, o.stagRU) || within(a.right, o.stagLU, o.stagRU)) &&
                           a.left >= o.RIneffU && valid(o.RIneffU);
                    right = (within(a.left, o.stagLD, o.stagRD) || within(a.right, o.stagLD, o.stagRD)) &&
                            a.left >= o.RIneffD && valid(o.RIneffU);
                } else {
                    left = a.right <= o.LIneffU && valid(o.LIneffU);
                    right = a.left >= o.RIneffU && valid(o.RIneffU);
                }
                if (left) areaElevation(o, a, 3, true);
                if (right) areaElevation(o, a, 3, false);
            }
            // Section 2 areas are matched the same way, against the downstream stations.
            for (const IneffArea& a : ctx_.ineff2) {
                bool left, right;
                if (o.multiple) {
                    const bool inD = within(a.left, o.stagLD, o.stagRD) || within(a.right, o.stagLD, o.stagRD);
                    left = inD && a.left >= o.RIneffD && valid(o.RIneffD);
                    right = inD && a.left >= o.RIneffD && valid(o.RIneffU);
                } else {
                    left = a.right <= o.LIneffD && valid(o.LIneffD);
                    right = a.left >= o.RIneffD && valid(o.RIneffD);
                }
                if (left) areaElevation(o, a, 2, true);
                if (right) areaElevation(o, a, 2, false);
            }
        }

        // Velocity head and critical depth at the sections.
        const auto k3 = ctx_.ineff3.size();
        const auto k2 = ctx_.ineff2.size();
        bool a3 = false, a2 = false;
        for (const IneffArea& a : ctx_.ineff3)
            if (a.elevation >= v_.wsel[3]) a3 = true;
        for (const IneffArea& a : ctx_.ineff2)
            if (a.elevation >= v_.wsel[2]) a2 = true;
        const float* vh = v_.velHead;
        // EGEL 3 above MinTopRd is treated as weir flow, and each inner section is judged against
        // its outer neighbour. Otherwise only pressure flow is tested, and only when the section
        // has no ineffective areas.
        if (egel3 > o.MinTopRd) {
            weirSection(o, 3, 4, k3, a3);
            weirSection(o, 2, 1, k2, a2);
        } else {
            // For example, with pressure flow, vh3 0.8 and vh4 0.6, and no areas at Section 3, ST
            // GD 06 fires because Section 3 carries more velocity head than the approach section.
            if (o.kind == FlowKind::Pressure && vh[3] > 0.5f && vh[3] > vh[4] && k3 == 0)
                at(3, " This is Section 3", "ST GD 06",
                   {"Pressure flow occurs at " + o.name,
                    "The velocity head at Section 3 is more than 0.5 foot and more than",
                    "the velocity head at Section 4.", "Section 3 should be recoded to represent the natural valley",
                    "cross section."});
            // Section 2 additionally needs its EGEL to be more than 0.5 above the lowest
            // downstream low chord before ST GD 06 fires.
            if (v_.egel[2] - o.mxLoCdD > 0.5f && o.kind == FlowKind::Pressure && vh[2] > 0.5f && vh[2] > vh[1] &&
                k2 == 0)
                at(2, " This is section 2", "ST GD 06",
                   {"Pressure flow occurs at " + o.name,
                    "The EGEL at section 2 is greater than the lowest MxLoCdD of " + o.name, "by more than 0.5",
                    "The velocity head at Section 2 is more than 0.5 foot and more than",
                    "the velocity head at Section 1.", "Section 2 should be recoded to represent the natural valley",
                    "cross section."});
        }

        // These are the counterparts of ST GD 06 for pressure or gate flow when areas do exist, so
        // the advice is to widen the stations rather than recode the section.
        if (o.kind == FlowKind::Pressure || o.kind == FlowKind::Gate) {
            if (vh[3] > 0.5f && vh[3] > vh[4] && k3 > 0)
                at(3, " This is Section 3.", "ST IF 03",
                   {flow + " occurs at the structure. Ineffective flow is", "considered at Section 3.",
                    "However, the velocity head at Section 3 is more than 0.5 foot and ",
                    "more than the velocity head at section 4.",
                    "The ineffective flow stations should be widened until the velocity",
                    "head at Section 3 is equal to or less than 0.5 foot, or equal to or less than",
                    "the velocity head at Section 4."});
            if (v_.egel[2] - o.mxLoCdD > 0.5f && vh[2] > 0.5f && vh[2] > vh[1] && k2 > 0)
                at(2, " This is Section 2.", "ST IF 04",
                   {flow + " occurs at the structure. Ineffective flow is", "considered at Section 2.",
                    "The EGEL at Section2 is greater than the lowest MxLoCdD by 0.5",
                    "The velocity head at Section 2 is more than 0.5 foot and ",
                    "more than the velocity head at section 1.",
                    "The ineffective flow stations should be widened until the velocity",
                    "head at Section 2 is equal to or less than 0.5 foot, or equal to or less than",
                    "the velocity head at Section 1."});
        }

        // Ineffective flow stations against the abutments (not for an ungated inline weir).
        if (ctx_.type != "Inline" || o.kind == FlowKind::Gate) {
            // Equal left and right stations, including two undetermined ones, skip the abutment
            // comparison for that side.
            if (o.LIneffU != o.RIneffU) abutments(o, 3, o.LIneffU, o.RIneffU, o.LAbutStU, o.RAbutStU, flow);
            if (o.LIneffD != o.RIneffD) abutments(o, 2, o.LIneffD, o.RIneffD, o.LAbutStD, o.RAbutStD, flow);
        }

        // Ineffective flow stations against the stations the opening requires.
        if (o.kind == FlowKind::Low || o.kind == FlowKind::Pressure || o.kind == FlowKind::Gate) {
            // Computed stations are compared only where the section's velocity head exceeds 0.5.
            if (o.LIneffU != o.RIneffU && vh[3] > 0.5f) required(o, 3, o.LIneffU, o.RIneffU, o.LIfCompU, o.RIfCompU, flow);
            if (o.LIneffD != o.RIneffD && vh[2] > 0.5f) required(o, 2, o.LIneffD, o.RIneffD, o.LIfCompD, o.RIfCompD, flow);
        }

        // The ineff4 and ineff1 flags come from the context, and because they are tested inside
        // judge, ST IF 07 is issued once for each opening.
        if (ctx_.ineff4)
            at(4, " This is Section 4", "ST IF 07",
               {"Ineffective flow option was considered at this section.",
                "However, it should be a fully expanded cross section.",
                "Ineffective flow stations and elevations should be cleared from",
                "this section, unless the areas beyond the ineffective flow stations",
                "are not within the flow path of the stream.",
                "This message should be ignored if this section is Section 2 of", "the upstream structure."});
        if (ctx_.ineff1)
            at(1, " This is Section 1", "ST IF 07",
               {"Ineffective flow option was considered at this section.",
                "However, it should be a fully expanded cross section.",
                "Ineffective flow stations and elevations should be cleared from",
                "this section, unless the ares beyond the ineffective flow stations",
                "are not within the flow path of the stream.",
                "This message should be ignored if this section is Section 3 of the downstream", "structure."});
    }

private:
    // The range test is inclusive at both ends.
    static bool within(float value, float low, float high) { return value >= low && value <= high; }

    // Judges one ineffective area's elevation at Section 3 or 2. Both branches require the WSEL to
    // be at or below the area elevation. Weir flow over MinTopRd gives ST IF 02; otherwise EGEL 3
    // above mnTpRd gives ST IF 08.
    void areaElevation(const Opening& o, const IneffArea& a, int section, bool left) {
        const float egel3 = v_.egel[3];
        const float wsel = v_.wsel[section];
        const std::string s = std::to_string(section);
        const std::vector<std::string> between{
            "However, the ineffective flow elevation of " + singleText(a.elevation) + " between stations " +
                singleText(a.left),
            "and " + singleText(a.right) + " is equal to or greater than the WSEL of " + singleText(wsel)};
        const bool upstream = section == 3;
        const float sideTop = upstream ? (left ? o.LmnTpRdU : o.RmnTpRdU) : (left ? o.LmnTpRdD : o.RmnTpRdD);
        if (egel3 > o.MinTopRd && wsel <= a.elevation) {
            // An EGEL 3 still at or below the side's minimum top of road is not reported. For
            // example, EGEL 3 105, MinTopRd 103 and LmnTpRdU 106 return here silently.
            if (egel3 <= sideTop) return;
            std::vector<std::string> text{"Weir flow occurs at " + o.name, between[0], between[1]};
            if (upstream) {
                text.push_back(std::string(left ? "The LMnTpRdU is " : "The RMnTpRdU is ") + singleText(sideTop));
                text.push_back("The ineffective flow elevation should be equal to or lower than the MnTpRd");
            } else {
                const std::string name = left ? "LMnTpRdD" : "RMnTpRdD";
                text.push_back("The " + name + " is " + singleText(sideTop) + " and the MxLoCdD is " +
                               singleText(o.mxLoCdD));
                text.push_back("The ineffective flow elevation should be between the " + name + " and the MxLoCdD");
                text.push_back("if " + name + " is greater than MxLoCdD. Otherwise, It should be equal to " + name +
                               ".");
            }
            text.push_back("It should also be less than the WSEL.");
            at(section, " This is Section " + s, "ST IF 02", text);
        } else if (egel3 > o.mnTpRd && wsel <= a.elevation) {
            std::vector<std::string> text{"EGEL 3 (" + singleText(egel3) + ") is greater than the MnTpRd (" +
                                              singleText(o.mnTpRd) + ") at " + o.name,
                                          between[0], between[1]};
            if (upstream) {
                text.push_back("The ineffective flow elevation should be equal to or lower than the MnTpRd");
            } else {
                text.push_back("The MnTpRd is " + singleText(o.mnTpRd) + " and the MxLoCdD is " + singleText(o.mxLoCdD));
                text.push_back("The ineffective flow elevation should be between the MnTpRd and the MxLoCdD");
            }
            text.push_back("It should also be less than the WSEL.");
            at(section, " This is Section " + s, "ST IF 08", text);
        }
    }

    // ST GD 05 and 07 at Section `section` (3 or 2) against its outer neighbour `outer` (4 or 1).
    void weirSection(const Opening& o, int section, int outer, std::size_t areas, bool someAbove) {
        const std::string s = std::to_string(section);
        const std::string n = std::to_string(outer);
        const float* vh = v_.velHead;
        const std::vector<std::string> recode{"Section " + s + " should be recoded to represent the natural valley",
                                              "cross section."};
        // ST GD 05 applies when the section has no areas, or none reaching its WSEL, and its
        // velocity head is above 0.5 and above the outer section's. For example, vh2 0.7 and vh1
        // 0.4 qualify.
        if (vh[section] > 0.5f && vh[section] > vh[outer] && (areas == 0 || !someAbove)) {
            std::vector<std::string> text{"Weir flow occurs at " + o.name};
            if (areas != 0) {
                text.push_back("All ineffective flow elevations at Section " + s + " are less than");
                text.push_back("the WSEL at Section " + s + ".");
            }
            text.push_back("The velocity head at Section " + s + " is more than 0.5 foot and more than");
            text.push_back("the velocity head at Section " + n + ".");
            text.insert(text.end(), recode.begin(), recode.end());
            at(section, " This is section " + s, "ST GD 05", text);
        }
        // Critical depth is read as the critical WSEL equalling the WSEL at the section, with a
        // zero critical WSEL at the outer section. A missing outer row also reads as zero.
        if (v_.critWs[outer] == 0.0f && v_.critWs[section] == v_.wsel[section] && (areas == 0 || !someAbove)) {
            std::vector<std::string> text;
            if (areas == 0) {
                text.push_back("Weir flow occurs at the structure.");
            } else {
                text.push_back("Weir flow occurs at the structure. All ineffective flow");
                text.push_back(section == 3 ? "elevations at Section 3 are less than the WSEL at section 3."
                                            : "elevations at Section 2 are less than the WSEL at Section 2.");
            }
            text.push_back("Critical depth occurs at Section " + s + ".");
            text.push_back("However, critical depth does not occur at Section " + n + ".");
            text.insert(text.end(), recode.begin(), recode.end());
            at(section, " This is section " + s, "ST GD 07", text);
        }
    }

    // The tolerance is 0.1. For example, a left station of 101.5 against a left abutment at 101.3
    // differs by 0.2 and is reported, while a difference of 0.05 is not.
    void abutments(const Opening& o, int section, float lIneff, float rIneff, float lAbut, float rAbut,
                   const std::string& flow) {
        const std::string phrase = " This is Section " + std::to_string(section) + ".";
        // An abutment that could not be determined (-9999) is not a station to compare with.
        if (valid(lIneff) && lAbut != kNotDetermined && lIneff - lAbut > 0.1f)
            at(section, phrase, "ST IF 05",
               {flow + " occurs at " + o.name, "The left ineffective flow station of " + singleText(lIneff) +
                                                   " is greater than",
                "the left abutment station of " + formatNumber(lAbut, "####0.00"),
                section == 3 ? "The left ineffective flow station should be adjusted"
                             : "The left ineffective flow station should be adjusted."});
        if (valid(rIneff) && rAbut != kNotDetermined && rAbut - rIneff > 0.1f)
            at(section, phrase, "ST IF 05",
               {flow + " occurs at " + o.name, "The right ineffective flow station of " + singleText(rIneff) +
                                                   " is less than",
                "the right abutment station of " + formatNumber(rAbut, "####0.00"),
                "The right ineffective flow station should be adjusted."});
    }

    // The selected left station is flagged when it lies more than 0.1 right of the computed one,
    // and the selected right station when the computed one lies more than 0.1 beyond it.
    void required(const Opening& o, int section, float lIneff, float rIneff, float lComp, float rComp,
                  const std::string& flow) {
        const std::string s = std::to_string(section);
        if (valid(lIneff) && lComp != kNotDetermined && lIneff - lComp > 0.1f)
            at(section, " This is Section " + s, "ST IF 06",
               {flow + " occurs at " + o.name, "The velocity head at Section " + s + " is more than 0.5",
                "The computed left ineffective flow station of " + formatNumber(lComp, "####0.00") + " is less than",
                "the selected left ineffective flow station of " + singleText(lIneff),
                "The left ineffective flow station should be adjusted."});
        if (valid(rIneff) && rComp != kNotDetermined && rComp - rIneff > 0.1f)
            at(section, " This is Section " + s + ".", "ST IF 06",
               {flow + " occurs at " + o.name, "The velocity head at Section " + s + " is more than 0.5",
                "The computed right ineffective flow station of " + formatNumber(rComp, "####0.00") +
                    " is greater than",
                "the selected right ineffective flow station of " + singleText(rIneff),
                "The right ineffective flow station should be adjusted."});
    }

    // Both members are references, so the judge must not outlive the context or the section
    // values.
    StructureContext& ctx_;
    const SectionValues& v_;
};

}  // namespace

// Reads the openings and the section values once, then judges each opening in order while sharing
// the up, down and flow state between them. After that it reports the permanent ineffective area
// option for HEC-RAS 3.
void ineffFlowCheck(StructureContext& ctx) {
    const std::vector<Opening> openings = readOpenings(ctx);
    // Without openings, nothing is reported, not even ST IF 09.
    if (openings.empty()) return;
    const SectionValues values = readSectionValues(ctx);
    IneffJudge judge(ctx, values);
    bool up = false, down = false;
    std::string flow;
    for (const Opening& o : openings) judge.judge(o, up, down, flow);

    // ST IF 09 applies only when the facts list permanent ineffective sections and the major
    // HEC-RAS version is "3".
    if (ctx.state.facts.permanentIneffSections.empty() || ctx.state.hecRasMajorVersion != "3") return;
    const std::vector<std::string> text{"'Permanent Ineffective Flow Areas' option is used.",
                                        "HEC-RAS version 3.0.1 will compute higher water-surface elevation",
                                        "than it should be computed if weir flow occurs at the structure.",
                                        "Please disable this option."};
    for (const app::SectionLocation& entry : ctx.state.facts.permanentIneffSections) {
        if (!sameText(entry.river, ctx.river) || !sameText(entry.reach, ctx.reach)) continue;
        // An entry matching Section 2 is reported there; because of the else, Section 3 is
        // considered only when the entry does not match Section 2.
        if (entry.station == ctx.sectionStations[2]) judge.at(2, " This is Section 2", "ST IF 09", text);
        else if (entry.station == ctx.sectionStations[3]) judge.at(3, " This is Section 3", "ST IF 09", text);
    }
}

}  // namespace hydrovet::checks::structure
