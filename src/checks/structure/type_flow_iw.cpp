// TYPE OF FLOW CHECK of an inline structure (an inline weir, with or without gates): the type of
// flow of every gate group (or of the ungated weir) and profile with its gate and weir discharges
// (IW TF 01), the number of gates open and their opening height of the floodway profile against
// the natural profile of the same gate group (IW TF 02, 03), a type of flow that could not be
// determined (IW TF 04), and a minimum weir flow elevation above the computed minimum top of the
// weir (IW TF 05).
//
// The natural profile's gates are kept per gate name, so each floodway row is compared with the
// natural row of its own gate group; a group without a natural row is not compared. A value that
// is not a finite number never reaches the report: a comparison with it is not made, and the
// discharges of IW TF 01 show the not-determined marker -9999 in its place.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::singleText;

namespace {

struct InlineRow {
    float rs = 0;
    int profNo = 0;
    std::string typeFlow, gateName;  // gate name trimmed
    float gateQTotal = 0, qWeir = 0, gateOpen = 0, gateOpenHit = 0, elevWeir = 0, MnTpRdU = 0, MnTpRdD = 0;

    float maxMnTpRd() const { return MnTpRdD > MnTpRdU ? MnTpRdD : MnTpRdU; }
};

std::vector<InlineRow> readRows(StructureContext& ctx) {
    Statement& st = ctx.db.cached(
        "SELECT [rs], [profno], [typeFlow], [gate name], [gateQTotal], [qWeir], [gateOpen], [gateOpenHit], "
        "[elev_Weir], [MnTpRdU], [MnTpRdD] FROM inline WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND "
        "([profno]=? OR [profno]=?) ORDER BY [seq], rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
    std::vector<InlineRow> rows;
    while (st.step()) {
        const Row r = st.row();
        InlineRow w;
        w.rs = r.single("rs");
        w.profNo = static_cast<int>(r.integer("profno"));
        w.typeFlow = r.text("typeFlow");
        w.gateName = common::trim(r.text("gate name"));
        w.gateQTotal = r.single("gateQTotal");
        w.qWeir = r.single("qWeir");
        w.gateOpen = r.single("gateOpen");
        w.gateOpenHit = r.single("gateOpenHit");
        w.elevWeir = r.single("elev_Weir");
        w.MnTpRdU = r.single("MnTpRdU");
        w.MnTpRdD = r.single("MnTpRdD");
        rows.push_back(std::move(w));
    }
    return rows;
}

// The natural profile's gates of one gate group, as read.
struct NaturalGates {
    float gateOpen = 0;
    float gateOpenHit = 0;
};

std::string shownText(float v) { return singleText(std::isfinite(v) ? v : kNotDetermined); }

}  // namespace

void typeFlowCheck_iw(StructureContext& ctx) {
    // Gate names compare as the check database compares them: without regard to case.
    std::map<std::string, NaturalGates> natural;
    const bool floodwayChosen = ctx.floodwaySet();

    for (const InlineRow& w : readRows(ctx)) {
        const std::string gateKey = common::toUpper(w.gateName);
        const bool isNatural = w.profNo == ctx.natural();
        const bool isFloodway = floodwayChosen && w.profNo == ctx.floodway() && !isNatural;
        if (isNatural) natural[gateKey] = NaturalGates{w.gateOpen, w.gateOpenHit};

        if (w.typeFlow == "UNKNOWN") {
            ctx.report.messageWithLocation(Layout::B, "IW TF 04",
                                           {"Type of flow is UNKNOWN.",
                                            "HYDROVET can not find MxLoCd or MnTpRd elevation ",
                                            "or the given conditions do not satisfy the type of flow",
                                            "specified in the HYDROVET program.",
                                            "Please review the ground and road data, and encroachment stations.",
                                            "or please review the message, IW TF 01"},
                                           ctx.place(w.rs), {});
            continue;
        }

        std::vector<std::string> tf01;
        if (!w.gateName.empty()) {
            tf01.push_back("Gate ID is " + w.gateName);
            tf01.push_back("Type of flow is " + w.typeFlow + " because,");
        } else {
            tf01.push_back("Type of flow is " + w.typeFlow + " because,");
        }
        tf01.push_back("1. Gate Flow discharge is equal to " + shownText(w.gateQTotal));
        tf01.push_back("2. Weir Flow discharge is equal to " + shownText(w.qWeir));
        ctx.message("IW TF 01", tf01, locationNumber(10, w.rs), w.rs);

        if (isFloodway && !w.gateName.empty()) {
            const auto kept = natural.find(gateKey);
            if (kept != natural.end()) {
                const NaturalGates& n = kept->second;
                const std::string location = "RS:  " + singleText(w.rs);
                // The floodway profile's number of gates open, as a whole number.
                const std::optional<std::int32_t> floodwayOpen = common::toInt32(w.gateOpen);
                if (floodwayOpen && std::isfinite(n.gateOpen) && n.gateOpen != static_cast<float>(*floodwayOpen))
                    ctx.message("IW TF 02",
                                {"Gate ID is " + w.gateName,
                                 "The number of gates open for natural profile is " + singleText(n.gateOpen),
                                 "However, the number of gates open for floodway profile is " +
                                     std::to_string(*floodwayOpen),
                                 "Please investigate the number of gates open."},
                                location, w.rs);
                if (std::isfinite(n.gateOpenHit) && std::isfinite(w.gateOpenHit) && n.gateOpenHit != w.gateOpenHit)
                    ctx.message("IW TF 03",
                                {"Gate ID is " + w.gateName,
                                 "The gate opening height for natural profile is " + singleText(n.gateOpenHit),
                                 "However, the gate opening height for floodway profile is " +
                                     singleText(w.gateOpenHit),
                                 "Please investigate the gate opening height."},
                                location, w.rs);
            }
        }

        const float top = w.maxMnTpRd();
        if (std::isfinite(w.elevWeir) && std::isfinite(top) && w.elevWeir > top)
            ctx.message("IW TF 05",
                        {"A value of " + singleText(w.elevWeir) + " is specified in the MinWeirFlowEl box under",
                         "Inline Weir Station Elevation Editor window.",
                         "It is greater than the computed MnTpRd of " + singleText(top) + " from the ground",
                         "and weir data.", "The WSEL upstream of the weir may be changed if the box is left blank.",
                         "Please delete this value and rerun the plan, unless there is a",
                         "reason to specify this value."},
                        locationText(11, singleText(w.rs) + " This is Inline."), w.rs);
    }
}

}  // namespace hydrovet::checks::structure
