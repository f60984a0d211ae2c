// The culvert sub-checks of the structure check: type of flow, coefficients and solution criteria.
#include "checks/structure/culvert_checks.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using common::formatNumber;
using common::singleText;

namespace {

// The fields of one `culvert` row that the culvert checks read.
struct CulvertRow {
    std::string name;
    std::string typeFlow;
    float MnTpRdU = 0, MnTpRdD = 0, mxLoCdU = 0, mxLoCdD = 0, MinTopRd = 0, elevWeir = 0;
    float wsIn = 0, wsOut = 0, invUp = 0, rise = 0, area = 0, culvQ = 0, qWeir = 0;
    std::string criteria, chart, scale;
    float entLoss = 0, extLoss = 0, nValue = 0;
};

// The culvert rows of the structure's river, reach and station for one profile, in table order.
std::vector<CulvertRow> readCulverts(StructureContext& ctx, int profile) {
    Statement& st = ctx.db.cached(
        "SELECT * FROM culvert WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
    st.bindAll({ctx.river, ctx.reach, ctx.rs, profile});
    std::vector<CulvertRow> rows;
    while (st.step()) {
        const Row r = st.row();
        CulvertRow c;
        c.name = r.text("Name");
        c.typeFlow = r.text("typeFlow");
        c.MnTpRdU = r.single("MnTpRdU");
        c.MnTpRdD = r.single("MnTpRdD");
        c.mxLoCdU = r.single("mxLoCdU");
        c.mxLoCdD = r.single("mxLoCdD");
        c.MinTopRd = r.single("MinTopRd");
        c.elevWeir = r.single("elev_Weir");
        c.wsIn = r.single("culv ws in");
        c.wsOut = r.single("culv ws out");
        c.invUp = r.single("culv inv el up");
        c.rise = r.single("rise");
        c.area = r.single("area");
        c.culvQ = r.single("culv q");
        c.qWeir = r.single("qWeir");
        c.criteria = r.text("criteria");
        c.chart = r.text("chart");
        c.scale = r.text("Scale");
        c.entLoss = r.single("ent_loss_coeff");
        c.extLoss = r.single("ext_loss_coeff");
        c.nValue = r.single("n value");
        rows.push_back(std::move(c));
    }
    return rows;
}

// "RS:" and, at column 11, the station and the culvert's name.
std::string culvertLocation(const StructureContext& ctx, const CulvertRow& c) {
    return locationText(11, singleText(ctx.rs) + " This is " + c.name);
}

void culvertMessage(StructureContext& ctx, const CulvertRow& c, std::string_view code,
                    const std::vector<std::string>& text) {
    ctx.message(code, text, culvertLocation(ctx, c), ctx.rs);
}

std::string f2(float value) { return formatNumber(value, "####0.00"); }

// ---- type of flow ----

constexpr const char* kLowFlow = "CV LF 01";
constexpr const char* kPressureFlow = "CV PF 01";
constexpr const char* kLowWeirFlow = "CV LW 01";
constexpr const char* kPressureWeirFlow = "CV PW 01";

// The message that explains a culvert's derived type of flow; nullptr for any other text.
const char* codeOfTypeFlow(const std::string& typeFlow) {
    const std::string type = common::toUpper(common::trim(typeFlow));
    if (type == "LOW FLOW") return kLowFlow;
    if (type == "PRESSURE FLOW") return kPressureFlow;
    if (type == "LOW AND WEIR FLOW") return kLowWeirFlow;
    if (type == "PRESSURE AND WEIR FLOW") return kPressureWeirFlow;
    return nullptr;
}

const char* flowTypeText(std::string_view code) {
    if (code == kLowFlow) return "Type of flow is low flow because,";
    if (code == kPressureFlow) return "Type of flow is pressure flow because,";
    if (code == kLowWeirFlow) return "Type of flow is low and weir flow because,";
    return "Type of flow is pressure and weir flow because,";
}

// The values the reasons of one culvert quote and compare. R and QAD are absent when they cannot
// be computed (no rise, no flow area): the reasons that need them are not given.
struct FlowValues {
    float E = 0, M = 0, U = 0, D = 0, WI = 0, WO = 0;
    std::optional<float> R;
    std::optional<float> QAD;
};

// Two elevations are equal when they differ by at most 0.001.
bool sameElevation(float a, float b) { return std::fabs(a - b) <= 0.001f; }

// Writes the reason lines of the type-of-flow messages.
class Reasons {
public:
    explicit Reasons(const FlowValues& v) : v_(v) {}

    // "1. EGEL 3 ... less than or equal to MinTopRd of ..." (`wideOf`: two blanks before "of").
    std::string atOrBelowRoad(bool wideOf = false) const {
        return "1. EGEL 3 of " + singleText(v_.E) + " is less than or equal to " + "MinTopRd" +
               (wideOf ? "  of " : " of ") + f2(v_.M) + ".";
    }
    std::string aboveRoad() const {
        return "1. EGEL 3 of " + singleText(v_.E) + " is greater than MinTopRd of " + f2(v_.M) + ".";
    }
    std::string belowInletCrown() const {
        return "2. EGEL 3 of " + singleText(v_.E) + " is less than MxLoCdU of " + f2(v_.U) + ".";
    }
    std::string inlet(std::string_view op) const {
        return "2. CulvWSIn of " + f2(v_.WI) + " is " + std::string(op) + " MxLoCdU of " + f2(v_.U) + ".";
    }
    // In CV LF 01 the word is written "CulvWSout".
    std::string outlet(std::string_view op, bool lowFlow = false) const {
        return std::string(lowFlow ? "3. CulvWSout of " : "3. CulvWSOut of ") + f2(v_.WO) + " is " + std::string(op) +
               " MxLoCdD of " + f2(v_.D) + ".";
    }
    std::string outletAsText() const {
        return "3. CulvWSOut of " + singleText(v_.WO) + " is less than MxLoCdD of " + singleText(v_.D) + ".";
    }
    static std::string headwaterBelow() { return "4. (EGEL 3 - CulvInvUp) / Rise is less than 1.2"; }
    static std::string headwaterAtOrAbove() { return "4. (EGEL 3 - CulvInvUp) / Rise is greater than or equal to 1.2"; }
    std::string ratioBelow() const { return "4. Q/AD^0.5 of " + f2(*v_.QAD) + " is less than 4.0."; }
    std::string ratioAtOrAbove() const {
        return "4. Q/AD^0.5 of " + f2(*v_.QAD) + " is greater than or equal to 4.0.";
    }

private:
    const FlowValues& v_;
};

constexpr std::string_view lt = "less than";
constexpr std::string_view gt = "greater than";
constexpr std::string_view eq = "equal to";
constexpr std::string_view ge = "greater than or equal to";

// A type-of-flow message of one culvert: its code and reason lines.
struct FlowMessage {
    const char* code;
    std::vector<std::string> reasons;
};

// A culvert without a flow area, in the order of the derivation's tests: both ends submerged
// give pressure flow (with weir flow over the road); otherwise the headwater ratio R decides,
// low flow below 1.2 (or EGEL 3 below the inlet crown), pressure flow from 1.2 on. Every message
// whose reasons hold, in that order.
std::vector<FlowMessage> reasonsWithoutArea(const FlowValues& v) {
    const Reasons r(v);
    const float E = v.E, M = v.M, U = v.U, D = v.D, WI = v.WI, WO = v.WO;
    const bool rBelow = v.R && *v.R < 1.2f;
    const bool rAtOrAbove = v.R && *v.R >= 1.2f;
    std::vector<FlowMessage> out;

    // Both water surfaces inside the barrel at or above their crowns. When neither "equal to"
    // both nor "greater than" both says it, the two lines say "greater than or equal to".
    const auto submerged = [&](const char* code, const std::string& first) {
        if (sameElevation(WI, U) && sameElevation(WO, D))
            out.push_back({code, {first, r.inlet(eq), r.outlet(eq)}});
        else if (U < WI && D < WO)
            out.push_back({code, {first, r.inlet(gt), r.outlet(gt)}});
        else if (WI >= U && WO >= D)
            out.push_back({code, {first, r.inlet(ge), r.outlet(ge)}});
    };

    if (E <= M) {
        submerged(kPressureFlow, r.atOrBelowRoad());
        if (E < U) out.push_back({kLowFlow, {r.atOrBelowRoad(), r.belowInletCrown()}});
        if (rBelow) {
            if (U > WI && D > WO)
                out.push_back({kLowFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(lt, true), r.headwaterBelow()}});
            if (U > WI && D <= WO)
                out.push_back({kLowFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(ge, true), r.headwaterBelow()}});
            if (U <= WI && D > WO)
                out.push_back({kLowFlow, {r.atOrBelowRoad(), r.inlet(ge), r.outlet(lt, true), r.headwaterBelow()}});
        }
        if (rAtOrAbove) {
            if (WI < U && WO < D)
                out.push_back({kPressureFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(lt), r.headwaterAtOrAbove()}});
            if (WI < U && WO >= D)
                out.push_back({kPressureFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(ge), r.headwaterAtOrAbove()}});
            if (WO < D && WI >= U)
                out.push_back(
                    {kPressureFlow, {r.atOrBelowRoad(), r.inlet(ge), r.outletAsText(), r.headwaterAtOrAbove()}});
        }
    } else {
        submerged(kPressureWeirFlow, r.aboveRoad());
        if (E < U) out.push_back({kLowWeirFlow, {r.aboveRoad(), r.belowInletCrown()}});
        if (rBelow) {
            if (U > WI && D > WO)
                out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(lt), r.headwaterBelow()}});
            if (U > WI && WO >= D)
                out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(ge), r.headwaterBelow()}});
            if (WI >= U && D > WO)
                out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(ge), r.outlet(lt), r.headwaterBelow()}});
        }
        if (rAtOrAbove) {
            if (WI < U && WO < D)
                out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(lt), r.headwaterAtOrAbove()}});
            if (WI < U && WO >= D)
                out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(ge), r.headwaterAtOrAbove()}});
            if (WO < D && WI >= U)
                out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(ge), r.outlet(lt), r.headwaterAtOrAbove()}});
        }
    }
    return out;
}

// A culvert with a flow area: the ratio Q/AD^0.5 decides between low and pressure flow. Every
// message whose reasons hold, in the order of the derivation's tests: low flow, pressure flow,
// low and weir flow, pressure and weir flow.
std::vector<FlowMessage> reasonsWithArea(const FlowValues& v) {
    const Reasons r(v);
    const float E = v.E, M = v.M, U = v.U, D = v.D, WI = v.WI, WO = v.WO;
    const bool qBelow = v.QAD && *v.QAD < 4.0f;
    const bool qAtOrAbove = v.QAD && *v.QAD >= 4.0f;
    std::vector<FlowMessage> out;

    if (E <= M && E < U)
        out.push_back({kLowFlow, {r.atOrBelowRoad(), r.belowInletCrown()}});
    else if (E <= M && U > WI && D > WO && qBelow)
        out.push_back({kLowFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(lt, true), r.ratioBelow()}});
    else if (E <= M && U > WI && WO >= D && qBelow)
        out.push_back({kLowFlow, {r.atOrBelowRoad(true), r.inlet(lt), r.outlet(ge, true), r.ratioBelow()}});
    else if (E <= M && WI >= U && D > WO && qBelow)
        out.push_back({kLowFlow, {r.atOrBelowRoad(), r.inlet(ge), r.outlet(lt, true), r.ratioBelow()}});

    if (E <= M && WI >= U && WO >= D)
        out.push_back({kPressureFlow, {r.atOrBelowRoad(), r.inlet(ge), r.outlet(ge)}});
    if (E <= M && U > WI && D > WO && qAtOrAbove)
        out.push_back({kPressureFlow, {r.atOrBelowRoad(), r.inlet(lt), r.outlet(lt), r.ratioAtOrAbove()}});
    if (E <= M && U > WI && WO >= D && qAtOrAbove)
        out.push_back({kPressureFlow, {r.atOrBelowRoad(true), r.inlet(lt), r.outlet(ge), r.ratioAtOrAbove()}});
    if (E <= M && WI >= U && D > WO && qAtOrAbove)
        out.push_back({kPressureFlow, {r.atOrBelowRoad(), r.inlet(ge), r.outletAsText(), r.ratioAtOrAbove()}});

    if (E > M && E < U) out.push_back({kLowWeirFlow, {r.aboveRoad(), r.belowInletCrown()}});
    if (E > M && U > WI && D > WO && qBelow)
        out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(lt), r.ratioBelow()}});
    if (E > M && U > WI && WO >= D && qBelow)
        out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(ge), r.ratioBelow()}});
    if (E > M && WI >= U && D > WO && qBelow)
        out.push_back({kLowWeirFlow, {r.aboveRoad(), r.inlet(ge), r.outlet(lt), r.ratioBelow()}});

    if (E > M && WI >= U && WO >= D)
        out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(ge), r.outlet(ge)}});
    if (E > M && U > WI && D > WO && qAtOrAbove)
        out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(lt), r.ratioAtOrAbove()}});
    if (E > M && U > WI && WO >= D && qAtOrAbove)
        out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(lt), r.outlet(ge), r.ratioAtOrAbove()}});
    if (E > M && WI >= U && D > WO && qAtOrAbove)
        out.push_back({kPressureWeirFlow, {r.aboveRoad(), r.inlet(ge), r.outlet(lt), r.ratioAtOrAbove()}});
    return out;
}

// The weir flow messages of a culvert without a flow area whose type of flow includes weir flow.
// A type of flow with neither "Low" nor "Pressure" has no code: its fixed lines are written under
// the location line without one.
void weirFlowMessages(StructureContext& ctx, const CulvertRow& c, float E, float Q3) {
    const bool low = common::contains(c.typeFlow, "Low");
    const bool pressure = common::contains(c.typeFlow, "Pressure");
    auto write = [&ctx, &c, low, pressure](const char* lowCode, const char* pressureCode, std::string first,
                                           std::vector<std::string> rest) {
        if (low || pressure) {
            rest.insert(rest.begin(), std::move(first));
            culvertMessage(ctx, c, low ? lowCode : pressureCode, rest);
            return;
        }
        ctx.report.emptyLines(1);
        ctx.report.line(culvertLocation(ctx, c));
        for (const std::string& line : rest) ctx.report.line("          " + line);
    };

    if (c.qWeir == 0.0f)
        write("CV LW 02", "CV PW 02",
              "The EGEL of " + singleText(E) + " at section 3 is greater than the MinTopRd of " + singleText(c.MinTopRd),
              {"However,Weir flow is not computed at this structure.", "Please investigate the problem."});

    // The flows balance when the culvert and the weir together carry the flow of Section 3. A
    // culvert of a multiple opening shares that flow with the other openings; without a flow at
    // Section 3 (no such section) there is nothing to compare with.
    if (ctx.type != "MultiOpen" && Q3 != 0.0f) {
        const float T = (c.qWeir + c.culvQ - Q3) / Q3;
        if (T > 0.01f)
            write("CV LW 03", "CV PW 03", "The tolerance ratio of " + singleText(T) + " is more than 0.01",
                  {"Please investigate the problem."});
    }
}

void culvertTypeFlow(StructureContext& ctx, const CulvertRow& c, float E, float Q3) {
    if (common::trim(c.typeFlow) == "UNKNOWN") {
        ctx.report.emptyLines(1);
        culvertMessage(ctx, c, "CV TF 01",
                       {"Type of flow is UNKNOWN.", "HYDROVET can not find MxLoCd or MnTpRd elevation ",
                        "or the given conditions do not satisfy the type of flow",
                        "specified in the HYDROVET program.",
                        "Please review the ground and road data, and encroachment stations.",
                        "or please review the messages, CV LF 01,CV PF 01, , CV LW 01",
                        "CV PW 01 for culverts to determine the type of flow."});
        ctx.stopFlag = true;
        return;
    }

    FlowValues v;
    v.E = E;
    v.M = c.MinTopRd;
    v.U = c.mxLoCdU;
    v.D = c.mxLoCdD;
    v.WI = c.wsIn;
    v.WO = c.wsOut;
    // The headwater ratio needs a rise, the discharge ratio a rise and a flow area.
    if (c.rise > 0.0f) v.R = (E - c.invUp) / c.rise;
    if (c.rise > 0.0f && c.area > 0.0f)
        v.QAD = static_cast<float>(c.culvQ / (static_cast<double>(c.area) * std::sqrt(static_cast<double>(c.rise))));

    // One message: the first, in the derivation's order, that explains the type of flow the
    // extraction derived; for a culvert whose type of flow was not derived, the first of all.
    const bool noArea = c.area == -9999.0f || c.area == 0.0f;
    const std::vector<FlowMessage> messages = noArea ? reasonsWithoutArea(v) : reasonsWithArea(v);
    const char* const derived = codeOfTypeFlow(c.typeFlow);
    for (const FlowMessage& m : messages) {
        if (derived != nullptr && std::string_view(m.code) != derived) continue;
        std::vector<std::string> text{flowTypeText(m.code)};
        text.insert(text.end(), m.reasons.begin(), m.reasons.end());
        culvertMessage(ctx, c, m.code, text);
        break;
    }
    if (noArea && common::contains(c.typeFlow, "Weir")) weirFlowMessages(ctx, c, E, Q3);
}

// ---- coefficients ----

// The number of an FHWA chart or scale text ("# 8 - flared wingwalls" gives "8") and the text
// after its "-"; nullopt when the text has no "-".
struct Numbered {
    std::string number;
    std::string description;
};

std::optional<Numbered> splitNumbered(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    Numbered n;
    if (dash > 1) n.number = common::trim(std::string_view(text).substr(1, dash - 1));
    n.description = common::trim(std::string_view(text).substr(dash + 1));
    return n;
}

struct LossCoefficient {
    float k = 0;
    int type = 0;
};

// The first row of culvertlosscoef, in stored order, for the scale and a chart that begins with
// the chart number.
std::optional<LossCoefficient> lossCoefficient(StructureContext& ctx, const std::string& chart, const std::string& scale) {
    Statement& st = ctx.db.cached(
        "SELECT [loss coef], [type] FROM culvertlosscoef WHERE [scale]=? AND [chart] LIKE ? ESCAPE '\\' "
        "ORDER BY rowid LIMIT 1");
    st.bindAll({scale, checkdb::escapeLike(chart) + "%"});
    std::optional<LossCoefficient> found;
    if (st.step()) found = LossCoefficient{st.row().single("loss coef"), static_cast<int>(st.row().integer("type"))};
    st.reset();
    return found;
}

struct NRange {
    float lower = 0;
    float upper = 0;
};

// The n range of corrugated metal culverts of this rise (inches): the first row at or above it,
// the 180-inch row from 180 inches on. nullopt without a row or without a "-" in its text.
std::optional<NRange> corrugatedMetalRange(StructureContext& ctx, float riseInches) {
    Statement& below = ctx.db.cached("SELECT [n] FROM culvertnvalue WHERE [rise]>=? ORDER BY [rise], rowid LIMIT 1");
    Statement& largest = ctx.db.cached("SELECT [n] FROM culvertnvalue WHERE [rise]=180 ORDER BY rowid LIMIT 1");
    Statement& st = riseInches < 180.0f ? below : largest;
    if (riseInches < 180.0f) st.bindAll({riseInches});
    std::optional<std::string> text;
    if (st.step()) text = st.row().text("n");
    st.reset();
    if (!text) return std::nullopt;
    const std::size_t dash = text->find('-');
    if (dash == std::string::npos) return std::nullopt;
    return NRange{common::readSingle(text->substr(0, dash)), common::readSingle(text->substr(dash + 1))};
}

void culvertCoefficients(StructureContext& ctx, const CulvertRow& c) {
    const std::optional<Numbered> chart = splitNumbered(c.chart);
    const std::optional<Numbered> scale = splitNumbered(c.scale);
    if (!chart || !scale || chart->number.empty() || scale->number.empty()) return;

    const float riseInches = ctx.state.unitSystem == 1 ? c.rise * 12.0f : c.rise * 100.0f / 2.54f;

    // Without a row for the chart and scale there is nothing to hold the entrance coefficient and
    // the n value against; the exit coefficient is still judged.
    const std::optional<LossCoefficient> loss = lossCoefficient(ctx, chart->number, scale->number);
    std::string material;
    std::optional<NRange> range;
    if (loss) {
        if (loss->type == 1) {
            material = "Concrete";
            range = NRange{0.011f, 0.017f};
        } else {
            material = "Corrugated metal";
            range = corrugatedMetalRange(ctx, riseInches);
        }
    }

    if (loss && c.entLoss != loss->k)
        culvertMessage(ctx, c, "CV CF 01",
                       {"Culvert Chart # is " + chart->number + " and Scale # is " + scale->number,
                        "Culvert entrance shape is " + scale->description,
                        "Culvert entrance loss coefficient is " + singleText(c.entLoss) + " It should be equal",
                        "to " + singleText(loss->k),
                        "Please refer to Table 6.3 on page 6-22 and Tabble 6.4 on page 6-23",
                        "of HEC-RAS Hydraulic Reference Manual, September 1998."});
    if (c.extLoss != 1.0f)
        culvertMessage(ctx, c, "CV CF 02",
                       {"Culvert exit loss coefficient is " + singleText(c.extLoss),
                        "It should be equal to 1.0, unless there is supporting evidence",
                        "to use this value."});
    if (range && (c.nValue < range->lower || c.nValue > range->upper))
        culvertMessage(ctx, c, "CV CF 03",
                       {"Type of material is " + material + ". Culvert n-value is " + singleText(c.nValue),
                        "Culvert n-value is not within the recommended range.",
                        "It should be within " + singleText(range->lower) + " and " + singleText(range->upper),
                        "Please refer to Table 6.1 on page 6-20 and Tabble 6.2 on page 6-21",
                        "of HEC-RAS Hydraulic Reference Manual, September 1998."});
}

// ---- solution criteria ----

void culvertCriteria(StructureContext& ctx, const CulvertRow& c, float E) {
    const std::string criteria = common::trim(c.criteria);
    if (criteria != "Highest U.S. EG")
        culvertMessage(ctx, c, "CV SC 01",
                       {criteria + " is selected.", "Please rerun the plan selecting 'Highest U.S. EG' as the",
                        "criterion, unless there is a reason not to use this crierion."});

    const float maxMnTpRd = c.MnTpRdU > c.MnTpRdD ? c.MnTpRdU : c.MnTpRdD;
    const std::string typeFlow = common::trim(c.typeFlow);
    if ((typeFlow != "Pressure Flow" && typeFlow != "Low Flow") || !(E > maxMnTpRd)) return;
    const bool pressure = common::contains(typeFlow, "Pressure");
    if (maxMnTpRd < c.elevWeir)
        culvertMessage(ctx, c, pressure ? "CV PF 02" : "CV LF 02",
                       {"A value of " + singleText(c.elevWeir) + " is specified in the MinWeirFlowEl box under",
                        "Deck/Roadway Data Window.",
                        "It is greater than the computed MnTpRd of " + singleText(maxMnTpRd) + " from the ground",
                        "and road data.", "The type of flow will be changed from low or pressure flow to",
                        "weir flow if the box is left blank.",
                        "Please delete this value and rerun the plan, unless there is a",
                        "reason to specify this value."});
    if (c.qWeir != 0.0f)
        culvertMessage(ctx, c, pressure ? "CV PF 03" : "CV LF 03",
                       {"EGEL of " + singleText(E) + " is equal to or less than the MinTopRd of " +
                            common::printedNumber(c.MinTopRd),
                        "However, low or pressure flow is not computed by HEC-RAS.",
                        "HEC-RAS computes weir flow because the EGEL is greater than the MnTpRd " + singleText(maxMnTpRd),
                        "Please delete the MinWeirElev value or lower the Ineffective flow elevation",
                        "and rerun the plan, unless there is a reason to specify these values."});
}

// Runs `body`; a failure of the check database ends the check silently, a report that can no
// longer be written ends the whole structure check.
template <typename Body>
void endingSilently(Body body) {
    try {
        body();
    } catch (const ReportError&) {
        throw;
    } catch (...) {
    }
}

}  // namespace

void typeFlowCheck_cu(StructureContext& ctx, int profileIndex) {
    const int profile = profileIndex == 0 ? ctx.natural() : ctx.floodway();
    if (profile == 0) return;
    try {
        const float E = ctx.sectionEgel[3][profileIndex];
        const float Q3 = ctx.sectionQ[3][profileIndex];
        for (const CulvertRow& c : readCulverts(ctx, profile)) culvertTypeFlow(ctx, c, E, Q3);
    } catch (const ReportError&) {
        throw;
    } catch (...) {
        ctx.ui.message("ERROR: typeFlowCheck_cu", platform::Icon::Information);
    }
}

void culvertCoefCheck(StructureContext& ctx) {
    endingSilently([&ctx] {
        for (const CulvertRow& c : readCulverts(ctx, ctx.natural())) culvertCoefficients(ctx, c);
    });
}

void culvertCriteriaCheck(StructureContext& ctx) {
    endingSilently([&ctx] {
        const float E = ctx.sectionEgel[3][0];
        for (const CulvertRow& c : readCulverts(ctx, ctx.natural())) culvertCriteria(ctx, c, E);
    });
}

}  // namespace hydrovet::checks::structure
