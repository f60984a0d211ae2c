// GEOMETRIC CHECK of a structure: the road (or weir) profile of each side against the ground
// line of the structure's internal section on that side (ST GD 01 to 03), a bridge low chord that
// crosses the ground more than twice (ST GD 04, which ends the structure's checks), and the lid
// option at the bounding sections (ST GD 08).
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::singleText;

namespace {

struct RoadPoint {
    float station = 0, hi = 0, elevation = 0;
};

// Judges one side of the structure: the first and last road points of that side are compared with
// the first and last ground points of the same side's internal section. For a bridge, it then
// tests the selected low chord points, and it can set stopFlag. e3 is the EGEL at Section 3, which
// the caller reads once for both sides.
void judgeSide(StructureContext& ctx, bool upstream, float e3) {
    const std::string side = upstream ? "Up" : "Dn";
    const std::string sideWord = upstream ? "upstream" : "downstream";
    // The LIKE pattern keeps rows whose [struc] ends in "Up" or "Dn", so each call reads only its
    // own side's road and ground rows.
    const std::string pattern = std::string("%") + side;

    // Rows without rd_id are excluded, and ordering by rd_id then rowid makes the first and last
    // rows the two ends of the road profile.
    Statement& road = ctx.db.cached(
        "SELECT [station], [hi], [elevation], [rd_id] FROM grroad WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND "
        "[rd_id] IS NOT NULL AND [struc] LIKE ? ESCAPE '\\' ORDER BY [rd_id], rowid");
    road.bindAll({ctx.river, ctx.reach, ctx.rs, pattern});
    // Only the ends matter, so each row overwrites `last` while `first` keeps the row that came
    // first.
    std::optional<RoadPoint> first, last;
    while (road.step()) {
        const Row r = road.row();
        const RoadPoint p{r.single("station"), r.single("hi"), r.single("elevation")};
        if (!first) first = p;
        last = p;
    }
    // With no road points on this side, the ground is not read and no ST GD 01 to 04 message can
    // come from this side.
    if (!first) return;

    // Ground points are ordered by [id] so that g1 and g2 are the starting and end points of the
    // internal section's ground line.
    Statement& ground = ctx.db.cached(
        "SELECT [station], [elevation] FROM gr WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [struc] LIKE ? "
        "ESCAPE '\\' ORDER BY [id], rowid");
    ground.bindAll({ctx.river, ctx.reach, ctx.rs, pattern});
    std::optional<std::pair<float, float>> g1, g2;
    while (ground.step()) {
        const Row r = ground.row();
        const std::pair<float, float> p{r.single("station"), r.single("elevation")};
        if (!g1) g1 = p;
        g2 = p;
    }
    // With no ground points the side is left unjudged, and for a bridge this also skips the ST GD
    // 04 low chord test below.
    if (!g1) return;

    const float rs1 = first->station, h1 = first->hi, e1 = first->elevation;
    const float rs2 = last->station, h2 = last->hi, e2 = last->elevation;
    const float gs1 = g1->first, ge1 = g1->second;
    const float gs2 = g2->first, ge2 = g2->second;
    const std::string location = locationNumber(10, ctx.rs);
    // The line naming the internal section: the upstream messages add "section 3".
    const std::string sectionLine = upstream ? "section/section 3." : "section.";
    // This variant of sectionLine is used only by the two starting-station ST GD 03 messages; on
    // the downstream side it is the same as sectionLine.
    const std::string sectionLineTypo = upstream ? "section/ secion 3." : "section.";

    // The downstream side of an Inline structure gets none of the ST GD 01 to 03 messages. Every
    // other side and type is judged.
    if (upstream || ctx.type != "Inline") {
        // ST GD 01 fires when the road starts beyond the ground's end, so the profiles do not
        // overlap at all; for example, road start 120 and ground end 100.
        if (gs2 < rs1)
            ctx.message("ST GD 01",
                        {"This is " + ctx.type + " Section",
                         "The starting station of " + singleText(rs1) + " from " + sideWord + " road/weir data",
                         "is more than the end station of " + singleText(gs2) + " from " + sideWord + " internal",
                         sectionLine, "The road and ground profiles are not aligned properly.",
                         "The road and ground data should be adjusted."},
                        location, ctx.rs);
        // ST GD 02 is the mirror case: the road ends before the ground starts; for example, road
        // end 40 and ground start 55.
        if (gs1 > rs2)
            ctx.message("ST GD 02",
                        {"The end station of " + singleText(rs2) + " from " + sideWord + " road/weir data",
                         "is less than the starting station of " + singleText(gs1) + " from " + sideWord + " internal",
                         sectionLine, "The road and ground profiles are not aligned properly.",
                         "The road and ground data should be adjusted."},
                        location, ctx.rs);
        // The ground starts inside the road profile, and its first point lies below both the EGEL
        // at Section 3 and the road's starting high chord. Water could pass around the road there,
        // so the road points belong in the ground data.
        if (e3 > ge1 && ge1 < h1 && gs1 > rs1)
            ctx.message("ST GD 03",
                        {"The starting station of " + singleText(rs1) + " from " + sideWord + " road/weir data",
                         "is less than the starting station of " + singleText(gs1) + " from " + sideWord + " internal",
                         sectionLineTypo,
                         "The high chord elevation of " + singleText(h1) + " for the starting road/weir station is ",
                         "greater than the ground elevation of " + singleText(ge1) + " for the starting ground station.",
                         "The EGEL at section 3 of " + singleText(e3) + " is greater than the ground elevation.",
                         "The road/weir data should be included in the ground data"},
                        location, ctx.rs);
        // This is the end-of-profile mirror of the previous test: the ground ends before the road
        // does, and its last point is below both e3 and the road's end high chord.
        if (e3 > ge2 && ge2 < h2 && gs2 < rs2)
            ctx.message("ST GD 03",
                        {"The end station of " + singleText(rs2) + " from " + sideWord + " road/weir data",
                         "is greater than the end station of " + singleText(gs2) + " from " + sideWord + " internal",
                         sectionLine,
                         "The high chord elevation of " + singleText(h2) + " for the end road/weir station is",
                         "greater than the ground elevation of " + singleText(ge2) + " for the end ground station.",
                         "The EGEL at section 3 of " + singleText(e3) + " is greater than the ground elevation.",
                         "The road/weir data should be included in the ground data"},
                        location, ctx.rs);
        // The road starts inside the ground profile, and its starting high chord stands above that
        // road point's own elevation column (e1), so the road profile stops short of where it
        // should.
        if (h1 > e1 && gs1 < rs1)
            ctx.message("ST GD 03",
                        {"The starting station of " + singleText(rs1) + " from " + sideWord + " road/weir data",
                         "is greater than the starting station of " + singleText(gs1) + " from " + sideWord +
                             " internal",
                         sectionLineTypo,
                         "The high chord elevation of " + singleText(h1) + " for the starting road/weir station is",
                         "greater than the ground elevation of " + singleText(e1) + " for the same ground station.",
                         "The road/weir profile may need to be extended."},
                        location, ctx.rs);
        // This is the end mirror of the previous test, comparing h2 with the end road point's own
        // elevation e2.
        if (rs2 < gs2 && h2 > e2)
            ctx.message("ST GD 03",
                        {"The end station of " + singleText(rs2) + " from " + sideWord + " road/weir data",
                         "is less than the end station of " + singleText(gs2) + " from " + sideWord + " internal",
                         sectionLine,
                         "The high chord elevation of " + singleText(h2) + " for the end road/weir station is",
                         "greater than the ground elevation of " + singleText(e2) + " for the same ground station.",
                         "The road/weir profile may need to be extended."},
                        location, ctx.rs);
    }

    // Only bridges get the low chord crossing test; for any other type the side's judgement ends
    // here.
    if (ctx.type != "Bridge") return;
    // Selected road points are read in rd_id order, so a crossing pattern shows up as a break in
    // consecutive ids.
    Statement& selected = ctx.db.cached(
        "SELECT [rd_id] FROM grroad WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [struc] LIKE ? ESCAPE '\\' "
        "AND [rd_id] IS NOT NULL AND [Selected]=1 ORDER BY [rd_id], rowid");
    selected.bindAll({ctx.river, ctx.reach, ctx.rs, pattern});
    std::optional<std::int64_t> previous;
    bool gap = false;
    while (selected.step()) {
        const std::int64_t id = selected.row().integer("rd_id");
        // Any step other than 1 between successive selected ids sets gap. For example, ids 3,4,5
        // give no gap, while 3,4,7 give one because 7-4=3. A break means the selected points form
        // more than one run.
        if (previous && id - *previous != 1) gap = true;
        previous = id;
    }
    if (gap) {
        ctx.message("ST GD 04",
                    {"There is only one bridge. This is " + sideWord + " bridge section.",
                     "However, the low chord line crosses the ground line at more than", "two locations. ",
                     "HYDROVET can not check other messages. ", "The ground and deck/roadway data should be checked."},
                    location, ctx.rs);
        // stopFlag is set by either side, and geometryCheck clears it only at its start, so an
        // upstream stop stays set after the downstream call.
        ctx.stopFlag = true;
    }
}

}  // namespace

// Clears stopFlag, reads the natural-profile EGEL at Section 3, judges the upstream side and then
// the downstream side, and finally reports ST GD 08 for each bounding section that uses the lid
// option.
void geometryCheck(StructureContext& ctx) {
    ctx.stopFlag = false;
    // e3 keeps kNotDetermined when Section 3 is absent or has no cs row for the natural profile.
    float e3 = kNotDetermined;
    if (ctx.sectionStations[3] != kNoSection) {
        Statement& st = ctx.db.cached(
            "SELECT [eg el] FROM cs WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY [seq], "
            "rowid");
        // Only the first cs row by [seq] is used.
        st.bindAll({ctx.river, ctx.reach, ctx.sectionStations[3], ctx.natural()});
        if (st.step()) e3 = st.row().single("eg el", kNotDetermined);
        // The cached statement is reset so the next structure can bind and step it again.
        st.reset();
    }
    // Each side is examined on its own: a side without road or ground points leaves the other
    // side's judgement as it is.
    judgeSide(ctx, true, e3);
    judgeSide(ctx, false, e3);

    // Sections 1 to 4 are indexed by j, and j is passed with the message so each lid message names
    // its section.
    for (int j = 1; j <= 4; ++j) {
        const auto s = static_cast<std::size_t>(j);
        if (ctx.sectionLidOption[s] != 1 || ctx.sectionStations[s] == kNoSection) continue;
        ctx.message("ST GD 08",
                    {"'Cross Section Lid' option is used for this section. ",
                     "Cross section lid data must be removed from this section,",
                     "unless the structure is modeled as culverts in series."},
                    locationNumber(10, ctx.sectionStations[s]), ctx.sectionStations[s], j);
    }
}

}  // namespace hydrovet::checks::structure
