// TYPE OF FLOW CHECK of a bridge, for one profile: the type of flow the extraction derived for
// each bridge opening (low flow, sluice gate or submerged pressure flow, with or without weir
// flow, or UNKNOWN) with the values that explain it, and the modelling choices HEC-RAS reported
// for the opening: the high flow method, the pressure flow criterion, the friction and weight
// components of the momentum method, the sluice gate and submerged coefficients and the minimum
// weir flow elevation (BR TF, LF, PF, LW and PW messages).
//
// A value of the check database that is not a finite number (an overflowing field of the HEC-RAS
// report) never reaches the report: a rule that compares it is not met, and a type-of-flow
// message that quotes it shows the not-determined marker -9999 in its place.
#include <cmath>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;

namespace {

// One opening of the bridge as the check reads it from `bridge`.
struct BridgeOpening {
    std::string name, typeFlow, method;  // method: the high flow method, trimmed and in capitals
    std::string add1, add2, add4;
    float MnTpRdU = 0, MnTpRdD = 0, mxLoCdU = 0, mxLoCdD = 0, MinTopRd = 0;
    float inletCd = 0, outletCd = 0, elevWeir = 0, qWeir = 0;
    float brOpenArea = 0, brOpenVel = 0, convTotalUp = 0, widthDeckRoad = 0;
    float newCd = 0, newEgEl3 = 0;

    // The larger of the two minimum tops of road (the upstream one when they are equal).
    float maxMnTpRd() const { return MnTpRdD > MnTpRdU ? MnTpRdD : MnTpRdU; }
};

std::vector<BridgeOpening> readOpenings(StructureContext& ctx, int profile) {
    Statement& st = ctx.db.cached(
        "SELECT [bridge name], [typeFlow], [brSelMthd], [add1], [add2], [add4], [MnTpRdU], [MnTpRdD], [mxLoCdU], "
        "[mxLoCdD], [MinTopRd], [inlet cd], [outlet cd], [elev_Weir], [qWeir], [brOpenArea], [brOpenVel], "
        "[convTotal_up], [Width_deck_road], [newCd], [newEgEl3] FROM bridge WHERE [river_id]=? AND [reach_id]=? "
        "AND [rs]=? AND [profno]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, profile});
    std::vector<BridgeOpening> openings;
    while (st.step()) {
        const Row r = st.row();
        BridgeOpening b;
        b.name = r.text("bridge name");
        b.typeFlow = r.text("typeFlow");
        b.method = common::toUpper(common::trim(r.text("brSelMthd")));
        b.add1 = r.text("add1");
        b.add2 = r.text("add2");
        b.add4 = r.text("add4");
        b.MnTpRdU = r.single("MnTpRdU");
        b.MnTpRdD = r.single("MnTpRdD");
        b.mxLoCdU = r.single("mxLoCdU");
        b.mxLoCdD = r.single("mxLoCdD");
        b.MinTopRd = r.single("MinTopRd");
        b.inletCd = r.single("inlet cd");
        b.outletCd = r.single("outlet cd");
        b.elevWeir = r.single("elev_Weir");
        b.qWeir = r.single("qWeir");
        b.brOpenArea = r.single("brOpenArea");
        b.brOpenVel = r.single("brOpenVel");
        b.convTotalUp = r.single("convTotal_up");
        b.widthDeckRoad = r.single("Width_deck_road");
        b.newCd = r.single("newCd");
        b.newEgEl3 = r.single("newEgEl3");
        openings.push_back(std::move(b));
    }
    return openings;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

class BridgeMessages {
public:
    BridgeMessages(StructureContext& ctx, const BridgeOpening& b, float wsel2, float egel2, float egel3)
        : ctx_(ctx), b_(b), wsel2_(wsel2), egel2_(egel2), egel3_(egel3) {}

    void write() {
        const std::string& t = b_.typeFlow;
        if (t == "UNKNOWN") {
            tf01();
            ctx_.stopFlag = true;
        } else if (t == "Low Flow") {
            lf01();
            if (weirElevationAboveRoad()) minWeirElevation("BR LF 02");
            if (b_.add1 == "Not" && b_.add2 == "Not") lf03();
        } else if (t == "Sluicegate Pressure Flow") {
            pressure("BR PF 01", false);
            if (b_.add4 != "Eng") pf03();
            if (b_.method == "PRESS ONLY" && b_.inletCd != 0.0f && known(b_.inletCd)) pf06();
            if (weirElevationAboveRoad()) minWeirElevation("BR PF 09");
        } else if (t == "Submerged Pressure Flow") {
            pressure("BR PF 02", true);
            if (b_.add4 != "Eng") pf03();
            if (b_.method == "ENERGY ONLY" && egelDropAboveOneFoot())
                energyOnly("BR PF 07", "submerged pressure flow", "Section 3");
            if (b_.method == "PRESS ONLY" && submergedCdChangesEgel()) pf08();
            if (weirElevationAboveRoad()) minWeirElevation("BR PF 09");
        } else if (t == "Low and Weir Flow") {
            lw01();
        } else if (t == "Sluicegate Pressure and Weir Flow") {
            pressureAndWeir("BR PW 01", false);
            if (b_.method == "ENERGY ONLY" && egelDropAboveOneFoot())
                energyOnly("BR PW 03", "sluicegate pressure and weir flow", "section 3");
        } else if (t == "Submerged Pressure and Weir Flow") {
            pressureAndWeir("BR PW 02", true);
            if (b_.method == "ENERGY ONLY" && egelDropAboveOneFoot())
                energyOnly("BR PW 04", "submerged pressure and weir flow", "section 3");
        }

        // The weir tests, whatever the type of flow.
        if (!has(t, "Weir") && has(b_.method, "WEIR") && known(b_.MinTopRd, egel3_, b_.maxMnTpRd()) &&
            b_.MinTopRd >= egel3_ && egel3_ > b_.maxMnTpRd())
            weirNotComputed(has(t, "Pressure") ? "BR PF 10" : "BR LF 04");
        if (has(t, "Weir") && b_.qWeir == 0.0f && !has(b_.method, "ENERGY")) {
            if (has(t, "Low"))
                weirFlowMissing("BR LW 02");
            else if (has(t, "Pressure"))
                weirFlowMissing("BR PW 05");
            else
                weirFlowMissingWithoutCode();
        }
    }

private:
    static bool known(float v) { return std::isfinite(v); }
    template <typename... T>
    static bool known(float v, T... rest) {
        return known(v) && known(rest...);
    }
    // Written values: a value that is not a finite number shows as the not-determined marker.
    static float shown(float v) { return known(v) ? v : kNotDetermined; }
    static std::string text(float v) { return common::singleText(shown(v)); }
    static std::string fixed2(float v) { return common::formatNumber(shown(v), "####0.00"); }
    static std::string fixed1(float v) { return common::formatNumber(shown(v), "####.0"); }
    static std::string printed(float v) { return common::printedNumber(shown(v)); }

    bool weirElevationAboveRoad() const {
        const float top = b_.maxMnTpRd();
        return known(b_.elevWeir, egel3_, top) && b_.elevWeir > top && egel3_ > top;
    }
    bool egelDropAboveOneFoot() const { return known(egel3_, egel2_) && egel3_ - egel2_ > 1.0f; }
    // A submerged coefficient entered by the modeller (not 0) whose computed replacement (0 when
    // the post process could not compute one) moves EGEL 3 by more than half a foot.
    bool submergedCdChangesEgel() const {
        return b_.outletCd != 0.0f && b_.newCd != 0.0f &&
               known(b_.outletCd, b_.newCd, b_.newEgEl3, egel3_) &&
               std::fabs(b_.newEgEl3 - egel3_) > 0.5f;
    }

    void message(std::string_view code, const std::vector<std::string>& lines) {
        ctx_.message(code, lines, location(), ctx_.rs);
    }
    std::string location() const { return locationText(11, common::singleText(ctx_.rs) + " This is " + b_.name); }

    void tf01() {
        message("BR TF 01", {"Type of flow is UNKNOWN.", "HYDROVET can not find MxLoCd or MnTpRd elevation ",
                             "or the given conditions do not satisfy the type of flow",
                             "specified in the HYDROVET program.",
                             "Please review the ground and road data, and encroachment stations.",
                             "or please review the messages, BR LF 01, BR PF 01, BR PF 02, BR LW 01",
                             "BR PW 01 for bridges to determine the type of flow."});
    }
    void lf01() {
        message("BR LF 01", {"Type of flow is low flow because,",
                             "1. EGEL 3 of " + text(egel3_) + " is equal to or less than MinTopRd of " +
                                 fixed1(b_.MinTopRd) + ".",
                             "2. EGEL 3 of " + text(egel3_) + " is less than MxLoCdU of " + fixed1(b_.mxLoCdU) + "."});
    }
    void minWeirElevation(std::string_view code) {
        const bool lowFlow = code == "BR LF 02";
        message(code, {"A value of " + text(b_.elevWeir) + " is specified in the MinWeirFlowEl box under",
                       "Deck/Roadway Data window.",
                       "It is greater than the computed MnTpRd of " + text(b_.maxMnTpRd()) + " from the ground",
                       lowFlow ? "and road data" : "and road data.",
                       "The type of flow will be changed from low or pressure flow to ",
                       "weir flow if the box is left blank.",
                       lowFlow ? "Please delete this value and rerun the plan, unless there is"
                               : "Please delete this value and rerun the plan, unless there is a",
                       "reason to specify this value."});
    }
    void lf03() {
        message("BR LF 03", {"Friction Component is not added to momentum computations.",
                             "Weight Component is not added to momentum computations.",
                             "Friction and/or weight Component must be considered."});
    }
    // BR PF 01 (sluice gate: the values as text) and BR PF 02 (submerged: all formatted).
    void pressure(std::string_view code, bool submerged) {
        const std::string e3 = submerged ? fixed2(egel3_) : text(egel3_);
        const std::string w2 = submerged ? fixed2(wsel2_) : text(wsel2_);
        message(code, {submerged ? "Type of flow is submerged pressure flow because,"
                                 : "Type of flow is sluicegate pressure flow because,",
                       "1. EGEL 3 of " + e3 + " is equal to or less than MinTopRd of " + fixed2(b_.MinTopRd) + ".",
                       "2. EGEL 3 of " + e3 + " is equal to or greater than MxLoCdU of " + fixed2(b_.mxLoCdU) + ".",
                       "3. WSEL 2 of " + w2 + (submerged ? " is equal to or greater than" : " is less than") +
                           " MxLoCdD of " + fixed2(b_.mxLoCdD) + "."});
    }
    void pf03() {
        message("BR PF 03", {"Criteria to check for pressure flow is Upstream water surface.",
                             "It should be changed to Upstream engery grade line, unless there",
                             "is a reason not to use this criterion."});
    }
    void pf06() {
        message("BR PF 06", {"BrSelMthd is Press Only. Type of flow is sluicegate pressure flow.",
                             "Sluicegate Cd of " + fixed2(b_.inletCd) + " has been specified.",
                             "Sluicegate Cd field should be left blank unless it has been",
                             "determined from calibration analysis."});
    }
    void energyOnly(std::string_view code, const std::string& flow, const std::string& section) {
        message(code, {"BrSelMthd is Energy Only. Type of flow is " + flow + ".",
                       "However, EGEL difference between " + section + " and 2 is more", "than 1.0 foot.",
                       "Press/Weir should be selected as High Flow Method."});
    }
    void pf08() {
        message("BR PF 08",
                {"BrSelMthd is Press Only. Type of flow is submerged pressure flow.",
                 "Submerged Cd of " + text(b_.outletCd) + "  has been specified.",
                 "Submerged Cd should be computed based on entrance, friction,",
                 "and exit loss coefficients. Assumed Ken is 0.5 and Kex is 1.0",
                 "Bridge Open Area is " + text(b_.brOpenArea) + " , Conv Total is " + text(b_.convTotalUp) +
                     ", Bridge Width is " + text(b_.widthDeckRoad) + " ,",
                 "Bridge Open Velocity is " + text(b_.brOpenVel) + " , and WSEL 2 is " + text(wsel2_),
                 "Computed Submerged Cd is " + fixed2(b_.newCd) + " and EGEL 3 will be changed by more than 0.5",
                 "The Submerged Cd should be revised as " + fixed2(b_.newCd) + " or provide",
                 "explanation why computed submerge Cd is incorrect."});
    }
    void lw01() {
        message("BR LW 01", {"Type of flow is low and weir flow because,",
                             "1. EGEL 3 of " + fixed2(egel3_) + " is greater than MinTopRd of " +
                                 fixed2(b_.MinTopRd) + ".",
                             "2. EGEL 3 of " + fixed2(egel3_) + " is less than MxLoCdU of " + fixed2(b_.mxLoCdU) +
                                 "."});
    }
    // BR PW 01 (sluice gate; its first line lacks "flow is") and BR PW 02 (submerged).
    void pressureAndWeir(std::string_view code, bool submerged) {
        const std::string e3 = fixed2(egel3_);
        message(code, {submerged ? "Type of flow is submerged pressure and weir flow because,"
                                 : "Type of sluicegate pressure and weir flow because,",
                       "1. EGEL 3 of " + e3 + " is greater than MinTopRd of " + fixed2(b_.MinTopRd) + ".",
                       "2. EGEL 3 of " + e3 + " is equal to or greater than MxLoCdU of " + fixed2(b_.mxLoCdU) + ".",
                       "3. WSEL 2 of " + fixed2(wsel2_) +
                           (submerged ? " is equal to or greater than" : " is less than") + " MxLoCdD of " +
                           fixed2(b_.mxLoCdD) + "."});
    }
    void weirNotComputed(std::string_view code) {
        message(code, {"EGEL of " + text(egel3_) + " is equal to or less than the MinTopRd of " + printed(b_.MinTopRd),
                       "However, low or pressure flow is not computed by HEC-RAS.",
                       "HEC-RAS computes weir flow because the EGEL is greater than the MnTpRd " +
                           text(b_.maxMnTpRd()),
                       "Please delete the MinWeirElev value or lower the Ineffective flow elevation",
                       "and rerun the plan, unless there is a reason to specify these values."});
    }
    std::vector<std::string> weirFlowMissingText() const {
        return {"The EGEL of " + text(egel3_) + " at section 3 is greater than the MinTopRd of " + text(b_.MinTopRd),
                "However,Weir flow is not computed at this structure.", "Please investigate the problem."};
    }
    void weirFlowMissing(std::string_view code) { message(code, weirFlowMissingText()); }
    // A weir type of flow that is neither low nor pressure flow has no code of its own: the
    // location line and the lines after the code line, with no finding recorded.
    void weirFlowMissingWithoutCode() {
        const std::vector<std::string> lines = weirFlowMissingText();
        ctx_.report.emptyLines(1);
        ctx_.report.line(location());
        for (std::size_t i = 1; i < lines.size(); ++i) ctx_.report.line("          " + lines[i]);
    }

    StructureContext& ctx_;
    const BridgeOpening& b_;
    float wsel2_, egel2_, egel3_;
};

}  // namespace

void typeFlowCheck_br(StructureContext& ctx, int profileIndex) {
    const int profile = profileIndex == 0 ? ctx.natural() : ctx.floodway();
    const auto p = static_cast<std::size_t>(profileIndex);
    const float wsel2 = ctx.sectionWsel[2][p];
    const float egel2 = ctx.sectionEgel[2][p];
    const float egel3 = ctx.sectionEgel[3][p];
    for (const BridgeOpening& opening : readOpenings(ctx, profile))
        BridgeMessages(ctx, opening, wsel2, egel2, egel3).write();
}

}  // namespace hydrovet::checks::structure
