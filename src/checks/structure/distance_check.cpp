// DISTANCE CHECK of a structure: the distance between Section 3 and the structure and the
// channel length left between the structure and Section 2, against the height of the opening
// (ST DT 01 to 03), for culverts, bridges and inline weirs.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::formatNumber;
using common::singleText;

namespace {

// chlLength2 of Section 3 (0 when the section or its row is missing).
float channelLength3(StructureContext& ctx) {
    // With Section 3 absent this returns 0 without a query, so callers compute a negative channel
    // distance whenever the other lengths sum above zero. For example, a culvert of length 30 with
    // an upstream distance of 10 gives 0 - 40 = -40, and ST DT 03 follows.
    if (ctx.sectionStations[3] == kNoSection) return 0.0f;
    Statement& st = ctx.db.cached(
        "SELECT [chlLength2] FROM bankstatb WHERE [river_id]=? AND [reach_id]=? AND [rs]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.sectionStations[3]});
    float length = 0.0f;
    // Only the first matching row in rowid order is read. Any later rows for the same station are
    // ignored.
    if (st.step()) length = st.row().single("chlLength2");
    // Resets the cached statement so the next call can bind and step it from the start.
    st.reset();
    return length;
}

// minChEl of Section 3 for the natural profile (0 when missing).
float minChannel3(StructureContext& ctx) {
    if (ctx.sectionStations[3] == kNoSection) return 0.0f;
    Statement& st = ctx.db.cached(
        "SELECT [minchel] FROM hydrovet WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    // Only the row of the natural profile number is taken, so other profiles at Section 3 do not
    // affect the weir height.
    st.bindAll({ctx.river, ctx.reach, ctx.sectionStations[3], ctx.natural()});
    float value = 0.0f;
    if (st.step()) value = st.row().single("minchel");
    st.reset();
    return value;
}

// A distance message: its location line names the opening; one empty line follows it.
void distanceMessage(StructureContext& ctx, std::string_view code, const std::vector<std::string>& text,
                     const std::string& name) {
    // Every distance message is placed at the structure's own station, ctx.rs, even when it
    // concerns Section 2 or 3.
    ctx.message(code, text, locationText(11, singleText(ctx.rs) + " This is " + name), ctx.rs);
    // The empty line separates consecutive messages, so a structure can get up to three separated
    // messages per opening.
    ctx.report.emptyLines(1);
}

// Shared ST DT 03 text for bridges and inline weirs. Here d is the distance from the upstream
// section, w is the deck or roadway width, and l is the channel length at Section 3.
std::vector<std::string> dt03Lines(float d, float w, float l) {
    return {"The channel distance at Downstream Internal Section is less than",
            "or equal to zero. The channel distance at Downstream Internal",
            "Section is computed by subtracting the summation of Distance",
            "from Upstream XS and Deck/Roadway Width from the channel",
            "length at Section 3.",
            "Distance from Upstream XS is " + singleText(d) + ", Deck/Roadway Width is " + singleText(w) + ", and",
            "channel length at section 3 is " + singleText(l),
            "Lengths at Sections 4, 3 & 2 and 'Distance from Upstream XS'",
            "should be adjusted."};
}

}  // namespace

// Each culvert row of the natural profile is tested on its own against three independent
// conditions. One culvert can therefore get ST DT 01, 02 and 03 together.
void distanceCheck_cu(StructureContext& ctx) {
    struct Culvert {
        float upDist, length, rise;
        std::string name;
    };
    std::vector<Culvert> culverts;
    Statement& st = ctx.db.cached(
        "SELECT [up_dist], [length], [rise], [name] FROM culvert WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND "
        "[profno]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
    while (st.step()) {
        const Row r = st.row();
        culverts.push_back({r.single("up_dist"), r.single("length"), r.single("rise"), r.text("name")});
    }
    // With no culvert rows, no messages are written and Section 3 is not queried.
    if (culverts.empty()) return;
    const float l = channelLength3(ctx);
    for (const Culvert& c : culverts) {
        // The upstream distance must be at least the opening rise. For example, an upstream
        // distance of 3 with a rise of 4 reports ST DT 01, and 4 with 4 passes.
        if (c.upDist < c.rise)
            distanceMessage(ctx, "ST DT 01",
                            {"'Culvert Upstrm Dist' of " + singleText(c.upDist) + " is less than the height of the",
                             "culvert opening of " + singleText(c.rise) + " .",
                             "Section 3 should be placed at the foot of the road embankment or", "wing walls.",
                             "Distances at Sections 4 & 3, and 'Distance from Upstream XS'", "should be adjusted."},
                            c.name);
        // The channel left between the culvert outlet and Section 2. For example, l = 50, length
        // 30 and upstream distance 10 give 10.
        const float channel = l - (c.length + c.upDist);
        // With a rise of 4, a channel of 10 passes and a channel of 3 reports ST DT 02.
        if (c.rise > channel)
            distanceMessage(ctx, "ST DT 02",
                            {"The channel distance of " + singleText(channel) +
                                 " at Downstream Internal Section is less than",
                             "the height of the culvert opening of " + singleText(c.rise),
                             "Section 2 should be placed at the foot of the road embankment or", "wing walls.",
                             "Distances at Sections 4, 3 & 2 should be adjusted."},
                            c.name);
        // A channel at or below zero also satisfies rise > channel whenever the rise is positive.
        // For example, l = 35 with 30 + 10 gives -5, which reports both ST DT 02 and ST DT 03.
        if (channel <= 0.0f)
            distanceMessage(ctx, "ST DT 03",
                            {"The channel distance at Downstream Internal Section is less than",
                             "or equal to zero. The channel distance at Downstream Internal",
                             "Section is computed by subtracting the summation of Culvert",
                             "Upstrm Dist and Culvert Length from the channel length", "at Section 3.",
                             "Culvert Upstrm Dist is " + singleText(c.upDist) + ", Culvert length is " +
                                 singleText(c.length) + ", Channel length ",
                             "at section 3 is " + singleText(l),
                             "Lengths at Sections 4, 3 & 2 and 'Culvert Upstream Dist'", "should be adjusted."},
                            c.name);
    }
}

// The distance from the upstream section and the deck width are taken from the first bridge row
// only. Each row contributes its own low-chord value and name.
void distanceCheck_br(StructureContext& ctx) {
    struct Bridge {
        float mxLoCd;
        std::string name;
    };
    std::vector<Bridge> bridges;
    float d = 0, w = 0;
    Statement& st = ctx.db.cached(
        "SELECT [Dist_up_xs], [Width_deck_road], [MxLoCd], [bridge name] FROM bridge WHERE [river_id]=? AND "
        "[reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
    while (st.step()) {
        const Row r = st.row();
        // Later rows never overwrite d and w, so every bridge opening is measured against the
        // first row's distances.
        if (bridges.empty()) {
            d = r.single("Dist_up_xs");
            w = r.single("Width_deck_road");
        }
        bridges.push_back({r.single("MxLoCd"), r.text("bridge name")});
    }
    if (bridges.empty()) return;

    // The lowest channel elevation of each bridge side pair, upstream and downstream, in table order.
    std::vector<float> upMin, dnMin;
    // One cached statement serves both passes. The LIKE pattern's % matches any text between
    // "Bridge" and the side suffix.
    Statement& sides = ctx.db.cached(
        "SELECT [minchel] FROM hydrovet WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? AND "
        "[struc] LIKE ? ESCAPE '\\' ORDER BY rowid");
    sides.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), "Bridge%-Up"});
    while (sides.step()) upMin.push_back(sides.row().single("minchel"));
    // The second pass collects the downstream minima, in rowid order, for pairing by index with
    // the bridges.
    sides.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), "Bridge%-Dn"});
    while (sides.step()) dnMin.push_back(sides.row().single("minchel"));

    const float l = channelLength3(ctx);
    // Bridges are paired with the Up and Dn rows by position. Only the shortest list's length is
    // checked: for example, 2 bridges, 2 Up rows and 1 Dn row check only the first bridge.
    const std::size_t count = std::min({bridges.size(), upMin.size(), dnMin.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const Bridge& b = bridges[i];
        // The upstream opening height is the maximum low chord minus that side's lowest channel
        // elevation. For example, 105.5 - 100.0 = 5.5, which reports ST DT 01 when d is 5.
        const float hU = b.mxLoCd - upMin[i];
        if (hU > d)
            distanceMessage(ctx, "ST DT 01",
                            {"'Distance from Upstream XS' of " + formatNumber(d, "####0.#0") +
                                 " is less than the height of the",
                             "bridge opening of  " + formatNumber(hU, "####0.00"),
                             "Section 3 should be placed at the foot of the road embankment or", "wing walls.",
                             "Distances at Sections 4 & 3, and 'Distance from Upstream XS' should", "be adjusted."},
                            b.name);
        const float hD = b.mxLoCd - dnMin[i];
        // Built from the shared d and w, so this value is the same for every bridge. For example,
        // l = 60, w = 20 and d = 15 give 25.
        const float channel = l - (w + d);
        if (hD > channel)
            distanceMessage(ctx, "ST DT 02",
                            {"The channel distance of " + singleText(channel) +
                                 " at Downstream Internal Section is less than",
                             "the height of the bridge opening of " + formatNumber(hD, "####0.00"),
                             "Section 2 should be placed at the foot of the road embankment or", "wing walls.",
                             "Distances at Sections 4, 3 & 2 should be adjusted."},
                            b.name);
        // The same condition as for culverts, using the shared text with d, w and l.
        if (channel <= 0.0f) distanceMessage(ctx, "ST DT 03", dt03Lines(d, w, l), b.name);
    }
}

// Only the first inline row, ordered by seq and then rowid, is read. An inline weir is checked as
// a single opening.
void distanceCheck_iw(StructureContext& ctx) {
    Statement& st = ctx.db.cached(
        "SELECT [Dist_up_xs], [Width_deck_road], [MnTpRdU] FROM inline WHERE [river_id]=? AND [reach_id]=? AND "
        "[rs]=? AND [profno]=? ORDER BY [seq], rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural()});
    // No inline row at this station for the natural profile means no check.
    if (!st.step()) return;
    const float d = st.row().single("Dist_up_xs");
    const float w = st.row().single("Width_deck_road");
    const float topOfWeir = st.row().single("MnTpRdU");
    // Reset right after the first row, since no further rows are used.
    st.reset();

    const float l = channelLength3(ctx);
    const float channel = l - (w + d);
    // The weir height is the lowest top of the weir minus Section 3's minimum channel elevation.
    // With Section 3 missing that elevation is 0, so h equals the weir top itself.
    const float h = topOfWeir - minChannel3(ctx);
    const std::string name = "Inline Weir Section";
    // The same weir height h is compared with both the upstream distance and the downstream
    // channel.
    if (h > d)
        distanceMessage(ctx, "ST DT 01",
                        {"'Distance from Upstream XS' of " + formatNumber(d, "####0.0") +
                             " is less than the height of the",
                         "weir of  " + formatNumber(h, "####0.00"),
                         "Section 3 should be placed at the foot of the road embankment or", "wing walls.",
                         "Distances at Sections 4 & 3, and 'Distance from Upstream XS' should", "be adjusted."},
                        name);
    // For example, a channel of 8 and h of 9.5 report ST DT 02.
    if (h > channel)
        distanceMessage(ctx, "ST DT 02",
                        {"The channel distance of " + formatNumber(channel, "####0.0") +
                             " at Downstream Inline Weir Section is less than",
                         "the height of the weir of " + formatNumber(h, "####0.00#"),
                         "Section 2 should be placed at the foot of the road embankment or", "wing walls.",
                         "Distances at Sections 4, 3 & 2 should be adjusted."},
                        name);
    // A channel at or below zero adds ST DT 03 after any ST DT 02 for the same weir.
    if (channel <= 0.0f) distanceMessage(ctx, "ST DT 03", dt03Lines(d, w, l), name);
}

}  // namespace hydrovet::checks::structure
