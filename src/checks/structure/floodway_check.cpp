// FLOODWAY CHECK of a structure: the encroachments at the structure and at its Sections 2 and 3
// (ST FW 01 to 10): whether a method is set and accepted, whether the encroachment stations stay
// outside the abutments, the channel banks and the ineffective flow areas, whether the surcharge
// is negative or too large, and whether the floodway weir flow stays inside the natural one.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using checkdb::Row;
using checkdb::Statement;
using checkdb::Value;
using common::singleText;

namespace {

// Values for one station: index 0 is the structure and 1 to 4 are Sections 1 to 4. The 9999 and
// -9999 defaults are sentinels that the min/max folds start from and that later tests compare
// against to skip unset values. Method 0 means none.
struct Position {
    float station = kNoSection;
    int method = 0;
    float encL = -9999, encR = -9999, deltaWs = -9999;
    float natL = 9999, natR = -9999;
    float bankL = -9999, bankR = -9999;
};

// The position (4, 3, 2, 1 or 0, tested in that order) whose station is `rs`; -1 when none.
int positionOf(const std::array<Position, 5>& positions, float rs) {
    for (int j = 4; j >= 0; --j)
        if (positions[static_cast<std::size_t>(j)].station != kNoSection && positions[static_cast<std::size_t>(j)].station == rs)
            return j;
    return -1;
}

// The river, the reach and the five stations (structure, Sections 4, 3, 2, 1), then `extra`.
std::vector<Value> fiveStations(const StructureContext& ctx, std::initializer_list<Value> extra = {}) {
    // The order must follow the placeholders of kFiveStations: river, reach, then the five IN
    // values. The extra values fill any placeholders appended after them.
    std::vector<Value> values{ctx.river,
                              ctx.reach,
                              ctx.rs,
                              ctx.sectionStations[4],
                              ctx.sectionStations[3],
                              ctx.sectionStations[2],
                              ctx.sectionStations[1]};
    values.insert(values.end(), extra.begin(), extra.end());
    return values;
}

// Positions missing a section still bind kNoSection into the IN list.
const char* const kFiveStations =
    " WHERE [river_id]=? AND [reach_id]=? AND [rs] IN (?, ?, ?, ?, ?)";

// Abutments are folded across openings: leftmost by min, rightmost by max. weirL and weirR hold
// the natural profile's weir flow limits, and weirL2 and weirR2 hold the floodway profile's. A
// field still at its default means no row with weir flow contributed.
struct Envelope {
    float abutLU = 9999, abutLD = 9999, abutRU = -9999, abutRD = -9999;
    float weirL = 9999, weirR = -9999, weirL2 = 9999, weirR2 = -9999;
};

// Appended after the first line of every ST FW 01 and ST FW 02 message.
const std::vector<std::string> kMethodAdvice{"For flood insurance studies Encroachment Methods 4 and 1 ",
                                             "should be used."};

// Holds copies of the filled positions and envelope and writes all floodway messages from them. It
// performs no database reads except for the ineffective flow stations.
class FloodwayJudge {
public:
    FloodwayJudge(StructureContext& ctx, std::array<Position, 5> positions, Envelope envelope)
        : ctx_(ctx), p_(positions), e_(envelope) {}

    // Structure messages come first. Then Section 2, then Section 3, each followed by its
    // ineffective flow check. A section still at kNoSection is skipped.
    void run() {
        structureMessages();
        for (int k : {2, 3}) {
            if (p_[static_cast<std::size_t>(k)].station == kNoSection) continue;
            sectionMessages(k);
            ineffectiveFlow(k);
        }
    }

private:
    // Places the message at the section's station and passes the section number k on to the
    // context.
    void sectionMessage(int k, std::string_view code, const std::vector<std::string>& text) {
        const float station = p_[static_cast<std::size_t>(k)].station;
        ctx_.message(code, text, locationText(11, singleText(station) + " This is Section " + std::to_string(k)),
                     station, k);
    }
    // The side suffix is appended to the structure type in the location text, for example
    // "Bridge-Up".
    void structureMessage(std::string_view code, const std::vector<std::string>& text, std::string_view side = {}) {
        ctx_.message(code, text, locationText(11, singleText(ctx_.rs) + " This is " + ctx_.type + std::string(side)),
                     ctx_.rs);
    }

    static std::vector<std::string> withAdvice(std::string first) {
        std::vector<std::string> text{std::move(first)};
        text.insert(text.end(), kMethodAdvice.begin(), kMethodAdvice.end());
        return text;
    }

    // ST FW 01 is for no method, and ST FW 02 for methods 2 and 3. Every other method passes
    // silently. The say callback decides whether the message goes to a section or to the
    // structure.
    void methodMessages(const Position& p, const std::function<void(std::string_view, const std::vector<std::string>&)>& say) {
        if (p.method == 0) say("ST FW 01", withAdvice("Encroachment Method was not specified at this river station."));
        if (p.method == 2 || p.method == 3)
            say("ST FW 02", withAdvice("Encroachment Method " + std::to_string(p.method) + " is used at this river station."));
    }

    void sectionMessages(int k) {
        const Position& p = p_[static_cast<std::size_t>(k)];
        const auto say = [this, k](std::string_view code, const std::vector<std::string>& text) {
            sectionMessage(k, code, text);
        };
        methodMessages(p, say);
        // m is true once a method is set; enc is true when either encroachment station is
        // non-zero. Most section tests require both.
        const bool m = p.method != 0;
        const bool enc = p.encL != 0.0f || p.encR != 0.0f;
        const auto fw03Left = [&](float abut) {
            say("ST FW 03", {"The left station effective of " + singleText(p.natL) + " for the natural profile is less than ",
                             "left most abutment station of " + singleText(abut),
                             "The 1% annual chance floodplain is outside the structure opening area.",
                             "The left encroachment station of " + singleText(p.encL) + " is greater than the",
                             "left abutment station of " + singleText(abut), "The encroachment station should be recomputed."});
        };
        const auto fw03Right = [&](float abut) {
            say("ST FW 03",
                {"The right station effective of " + singleText(p.natR) + " for the natural profile is greater than ",
                 "right most abutment station of " + singleText(abut),
                 "The 1% annual chance floodplain is outside the structure opening area.",
                 "The right encroachment station of " + singleText(p.encR) + " is less than the",
                 "right abutment station of " + singleText(abut), "The encroachment station should be recomputed."});
        };
        // Section 3 is compared with the upstream abutments and Section 2 with the downstream
        // ones. For example, natL 100, abutment 120 and encL 130 report ST FW 03: the floodplain
        // reaches past the abutment while the encroachment stays inside it.
        if (k == 3 && m && enc && p.encL > e_.abutLU && e_.abutLU > p.natL) fw03Left(e_.abutLU);
        if (k == 2 && m && enc && p.encL > e_.abutLD && e_.abutLD > p.natL) fw03Left(e_.abutLD);
        if (k == 3 && m && enc && e_.abutRU > p.encR && p.natR > e_.abutRU) fw03Right(e_.abutRU);
        if (k == 2 && m && enc && e_.abutRD > p.encR && p.natR > e_.abutRD) fw03Right(e_.abutRD);
        if (m && enc && p.encL > p.bankL)
            say("ST FW 04", {"The left encroachment station of " + singleText(p.encL) + " is greater than the",
                             "left bank station of " + singleText(p.bankL),
                             "The left encroachment station is within the channel.",
                             "The encroachment station and/or channel bank station should be reevaluated."});
        // The right-side text gets its "within the channel" line only at Section 3.
        if (m && enc && p.bankR > p.encR) {
            std::vector<std::string> text{"The right encroachment station of " + singleText(p.encR) + " is less than the",
                                          "right bank station of " + singleText(p.bankR)};
            if (k == 3) text.push_back("The right encroachment station is within the channel.");
            text.push_back("The encroachment station and/or channel bank station should be reevaluated.");
            say("ST FW 04", text);
        }
        // ST FW 05 is checked only at Section 3, and only when both encroachment stations are
        // exactly 0 despite a method being set.
        if (k == 3 && m && p.encL == 0.0f && p.encR == 0.0f) fw05(p, say);
        // Surcharge is judged at every present section, whatever its method.
        surcharge(p, say);
        // Reported when the natural effective edge lies outside the left bank and the encroachment
        // lies further out still. For example, encL 80, natL 90 and bankL 110 report ST FW 08.
        if (m && p.natL > p.encL && p.bankL > p.natL && enc)
            say("ST FW 08", {"The left station effective of " + singleText(p.natL) + " for the natural profile.",
                             "is less than the left channel bank station of " + singleText(p.bankL),
                             "The left encroachment station is outside the channel.",
                             "The left encroachment station of " + singleText(p.encL) + " is less than the left",
                             "station effective of " + singleText(p.natL) + " for the natural profile.",
                             "The left encroachment station should be adjusted."});
        if (m && p.encR > p.natR && p.natR > p.bankR && enc)
            say("ST FW 08", {"The right station effective of " + singleText(p.natR) + " for the natural profile.",
                             "is greater than the right channel bank station of " + singleText(p.bankR),
                             "The right encroachment station is outside the channel.",
                             "The right encroachment station of " + singleText(p.encR) + " is greater than the right",
                             "station effective of " + singleText(p.natR) + " for the natural profile.",
                             "The right encroachment station should be adjusted."});
    }

    static void fw05(const Position& p, const std::function<void(std::string_view, const std::vector<std::string>&)>& say) {
        say("ST FW 05", {"Encroachment method " + std::to_string(p.method) + " is specified at this section.",
                         "However, encroachment stations are not computed.", "Please investigate the problem."});
    }

    void surcharge(const Position& p, const std::function<void(std::string_view, const std::vector<std::string>&)>& say) {
        // Values down to -0.09 are tolerated, and the -9999 sentinel from a missing floodway row
        // is excluded. For example, -0.05 passes and -0.12 reports.
        if (p.deltaWs < -0.09f && p.deltaWs != -9999.0f)
            say("ST FW 06", {"Negative surcharge value of " + singleText(p.deltaWs) + " occurs at this section."});
        // The limit comes from ctx_.state. For example, an allowable surcharge of 1.0 with a rise
        // of 1.2 reports ST FW 07.
        if (p.deltaWs > ctx_.state.allowableSurcharge && p.deltaWs != -9999.0f)
            say("ST FW 07",
                {"Surcharge value is more than the allowable value of " + singleText(ctx_.state.allowableSurcharge)});
    }

    // The same tests as for sections, applied to position 0. Each test is repeated per abutment
    // side, with the suffix naming that side.
    void structureMessages() {
        const Position& p = p_[0];
        const auto say = [this](std::string_view code, const std::vector<std::string>& text) { structureMessage(code, text); };
        methodMessages(p, say);
        const bool m = p.method != 0;
        const bool enc = p.encL != 0.0f || p.encR != 0.0f;
        const auto fw03Left = [&](float abut, const char* side) {
            structureMessage("ST FW 03",
                             {"The left encroachment station of " + singleText(p.encL) + " is greater than the",
                              "left abutment station of " + singleText(abut),
                              "The 1% annual chance floodplain is outside the structure opening area.",
                              "The encroachment station should be recomputed."},
                             side);
        };
        const auto fw03Right = [&](float abut, const char* side) {
            structureMessage("ST FW 03",
                             {"The right encroachment station of " + singleText(p.encR) + " is less than the",
                              "right abutment station of " + singleText(abut),
                              "The 1% annual chance floodplain is outside the structure opening area.",
                              "The encroachment station should be recomputed."},
                             side);
        };
        // natL stays at 9999 unless a natural row was folded in at the structure. Only Bridge and
        // MultiOpen types do that, so for other types these four tests never fire.
        if (m && enc && p.encL > e_.abutLU && e_.abutLU > p.natL && p.natL != 9999.0f) fw03Left(e_.abutLU, "-Up");
        if (m && enc && p.encL > e_.abutLD && e_.abutLD > p.natL && p.natL != 9999.0f) fw03Left(e_.abutLD, "-Dn");
        if (m && enc && e_.abutRU > p.encR && p.natR > e_.abutRU && p.natR != -9999.0f) fw03Right(e_.abutRU, "-Up");
        if (m && enc && e_.abutRD > p.encR && p.natR > e_.abutRD && p.natR != -9999.0f) fw03Right(e_.abutRD, "-Dn");
        const auto fw04Left = [&](const char* side) {
            structureMessage("ST FW 04",
                             {"The left encroachment station of " + singleText(p.encL) + " is greater than the",
                              "left bank station of " + singleText(p.bankL),
                              "The left encroachment station is within the channel.",
                              "The encroachment station should be recomputed."},
                             side);
        };
        const auto fw04Right = [&](const char* side) {
            structureMessage("ST FW 04",
                             {"The right encroachment station of " + singleText(p.encR) + " is less than the",
                              "right bank station of " + singleText(p.bankR),
                              "The right encroachment station is within the channel.",
                              "The encroachment station should be recomputed."},
                             side);
        };
        // Both left tests share encL > bankL and differ only in the abutment condition. One
        // encroachment can therefore be reported twice, once per side.
        if (m && enc && p.encL > p.bankL && e_.abutLU > p.natL) fw04Left("-Up");
        if (m && enc && p.bankR > p.encR && p.natR > e_.abutRU) fw04Right("-Up");
        if (m && enc && p.encL > p.bankL && e_.abutLD > p.natL) fw04Left("-Dn");
        if (m && enc && p.bankR > p.encR && p.natR > e_.abutRD) fw04Right("-Dn");
        // This uses a case-insensitive test for "BRIDGE" in the type, while the surcharge below
        // needs the type to equal "Bridge" exactly.
        if (p.encL == 0.0f && m && p.encR == 0.0f && containsNoCase(ctx_.type, "BRIDGE")) fw05(p, say);
        if (ctx_.type == "Bridge") surcharge(p, say);
        // Both weir limits must have been set. For example, a natural left limit of 200 and a
        // floodway left limit of 195 report ST FW 09.
        if (e_.weirL >= e_.weirL2 && e_.weirL != 9999.0f && e_.weirL2 != 9999.0f)
            structureMessage("ST FW 09",
                             {"The left most weir station of " + singleText(e_.weirL2) + " for the floodway profile is equal",
                              "or less than the left most weir station of " + singleText(e_.weirL) + " for the natural",
                              "profile.", "The floodway weir flow boundary is equal to or outside of the",
                              "natural profile weir flow boundary.", "Encroachment computations should be investigated."});
        // The right limit mirrors the left, comparing floodway against natural with max-folded
        // values.
        if (e_.weirR2 >= e_.weirR && e_.weirR != -9999.0f && e_.weirR2 != -9999.0f)
            structureMessage("ST FW 09",
                             {"The right most weir station of " + singleText(e_.weirR2) +
                                  " for the floodway profile is equal",
                              "or greater than the right most weir station of " + singleText(e_.weirR) + " for the natural",
                              "profile.", "The floodway weir flow boundary is equal to or outside of the",
                              "natural profile weir flow boundary.", "Encroachment computations should be investigated."});
    }

    // ST FW 10 at Section k against the ineffective flow stations of the structure's openings.
    void ineffectiveFlow(int k) {
        // Section 2 reads the downstream columns, such as InEffStaL_Dn, and Section 3 reads the
        // upstream ones.
        const Position& p = p_[static_cast<std::size_t>(k)];
        const std::string suffix = k == 2 ? "Dn" : "Up";
        std::vector<std::pair<float, float>> stations;
        // All four opening tables are read under the floodway profile. The resulting pairs keep
        // table order: bridge, culvert, multiopen, inline.
        for (const char* table : {"bridge", "culvert", "multiopen", "inline"}) {
            Statement& st = ctx_.db.cached(std::string("SELECT * FROM [") + table +
                                           "] WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND [profno]=? ORDER BY rowid");
            st.bindAll({ctx_.river, ctx_.reach, ctx_.rs, ctx_.floodway()});
            // Only multiopen contributes each of its rows; the other tables contribute their first
            // row only.
            const bool every = std::string(table) == "multiopen";
            while (st.step()) {
                stations.emplace_back(st.row().single("InEffStaL_" + suffix), st.row().single("InEffStaR_" + suffix));
                if (!every) break;
            }
            // Needed because the loop can stop early, which leaves the cached statement
            // mid-result.
            st.reset();
        }
        for (const auto& stationPair : stations) {
            // A station left at 0 was never determined (the ineffective flow check reads it the
            // same way); it is no boundary of the effective flow.
            const float ineffL = stationPair.first == 0.0f ? kNotDetermined : stationPair.first;
            // Each pair is tested separately, so several openings can report on the same section.
            const float ineffR = stationPair.second == 0.0f ? kNotDetermined : stationPair.second;
            // A side whose encroachment station is 0 was not computed (ST FW 05): it neither
            // encroaches on the ineffective flow area nor blocks the effective one.
            if (p.encL != 0.0f && p.encL > ineffL && valid(ineffL)) {
                // For example, with ineffective stations 50 and 150, encL 60 lies in the effective
                // area, while encL 160 blocks it entirely.
                if (ineffR > p.encL)
                    sectionMessage(k, "ST FW 10",
                                   {"Left encroachment station " + singleText(p.encL) + " is more than the left ineffective flow",
                                    "station " + singleText(ineffL) + " and less than the right ineffective flow station " +
                                        singleText(ineffR),
                                    "Left encroachment station is within the effective flow area.",
                                    "Left encroachment station should at least be equal to the left",
                                    "ineffective flow station."});
                else
                    sectionMessage(k, "ST FW 10",
                                   {"Left encroachment station " + singleText(p.encL) + " is more than the left ineffective flow",
                                    "station " + singleText(ineffL) +
                                        " and equal to or greater than the right ineffective flow station " + singleText(ineffR),
                                    "The effective flow area is totally blocked by the encroachment", "stations.",
                                    "The encroachment stations should be adjusted."});
            }
            // Mirrors the left test. For example, with 50 and 150, encR 140 lies in the effective
            // area, while encR 40 blocks it.
            if (p.encR != 0.0f && ineffR > p.encR && valid(ineffR)) {
                if (p.encR > ineffL)
                    sectionMessage(k, "ST FW 10",
                                   {"Right encroachment station " + singleText(p.encR) +
                                        " is less than the right ineffective flow",
                                    "station " + singleText(ineffR) + " and greater than the left ineffective flow station " +
                                        singleText(ineffL),
                                    "Right encroachment station is within the effective flow area.",
                                    "Right encroachment station should at least be equal to the right",
                                    "ineffective flow station."});
                else
                    sectionMessage(k, "ST FW 10",
                                   {"Right encroachment station " + singleText(p.encR) +
                                        " is less than the right ineffective flow",
                                    "station " + singleText(ineffR) +
                                        " and equal to or less than the left ineffective flow station " + singleText(ineffL),
                                    "The effective flow area is totally blocked by the encroachment", "stations.",
                                    "The encroachment stations should be adjusted."});
            }
        }
    }

    // Stations marked as not determined or as having no ineffective area are never boundaries.
    static bool valid(float station) { return station != kNotDetermined && station != kNoIneffArea; }

    StructureContext& ctx_;
    // Copies taken at construction, so later changes to the caller's arrays do not reach the
    // judge.
    std::array<Position, 5> p_;
    Envelope e_;
};

}  // namespace

// Three queries fill the positions in turn: method, banks, then profile results. The check stops
// if any query returns no row at all. The abutment and weir envelope is then built and judged.
void strucCheck_fw(StructureContext& ctx) {
    std::array<Position, 5> positions{};
    // Index 0 is the structure, and indexes 1 to 4 take Sections 1 to 4, possibly kNoSection.
    positions[0].station = ctx.rs;
    for (int j = 1; j <= 4; ++j) positions[static_cast<std::size_t>(j)].station = ctx.sectionStations[static_cast<std::size_t>(j)];

    // The three row sets; the check runs only when each has rows.
    Statement encr = ctx.db.prepare(std::string("SELECT * FROM encr") + kFiveStations + " AND [profno]=? ORDER BY rowid");
    // Methods come from the floodway profile only.
    encr.bindAll(fiveStations(ctx, {ctx.floodway()}));
    // The flag counts any returned row, even one whose station matches no position.
    bool any = false;
    while (encr.step()) {
        any = true;
        // The row's station is read as a float and must equal a position's station exactly.
        const int j = positionOf(positions, encr.row().single("rs"));
        // A method left empty counts as none.
        if (j >= 0) positions[static_cast<std::size_t>(j)].method = static_cast<int>(encr.row().integer("method", 0));
    }
    if (!any) return;

    // Missing bank values fall back to -9999.
    Statement bank = ctx.db.prepare(std::string("SELECT * FROM bankstatb") + kFiveStations + " ORDER BY rowid");
    bank.bindAll(fiveStations(ctx));
    any = false;
    while (bank.step()) {
        any = true;
        const int j = positionOf(positions, bank.row().single("rs"));
        if (j < 0) continue;
        positions[static_cast<std::size_t>(j)].bankL = bank.row().single("sta lob", -9999);
        positions[static_cast<std::size_t>(j)].bankR = bank.row().single("sta rob", -9999);
    }
    if (!any) return;

    // Both profiles are fetched together and split by profno inside the loop.
    Statement profile = ctx.db.prepare(std::string("SELECT * FROM hydrovet") + kFiveStations +
                                       " AND ([profno]=? OR [profno]=?) ORDER BY rowid");
    profile.bindAll(fiveStations(ctx, {ctx.natural(), ctx.floodway()}));
    any = false;
    // At the structure, the natural effective limits are folded in only for these two types:
    // leftmost by min and rightmost by max.
    const bool naturalAtStructure = ctx.type == "Bridge" || ctx.type == "MultiOpen";
    while (profile.step()) {
        any = true;
        const Row r = profile.row();
        const int j = positionOf(positions, r.single("rs"));
        if (j < 0) continue;
        Position& p = positions[static_cast<std::size_t>(j)];
        const int profno = static_cast<int>(r.integer("profno"));
        // At a repeated station, later floodway rows overwrite earlier ones, so the last row in
        // rowid order wins.
        if (profno == ctx.floodway()) {
            p.encL = r.single("encStaL", -9999);
            p.encR = r.single("encStaR", -9999);
            p.deltaWs = r.single("ProfDeltaWs", -9999);
        }
        if (profno == ctx.natural()) {
            const float natL = r.single("LeftStaEff", 9999);
            const float natR = r.single("RghtStaEff", -9999);
            if (j == 0) {
                if (naturalAtStructure) {
                    p.natL = std::min(p.natL, natL);
                    p.natR = std::max(p.natR, natR);
                }
            } else {
                p.natL = natL;
                p.natR = natR;
            }
        }
    }
    if (!any) return;

    Envelope e;
    // Multiopen rows are not part of the envelope. Rows of both profiles widen the abutments.
    for (const char* table : {"bridge", "culvert", "inline"}) {
        Statement& st = ctx.db.cached(std::string("SELECT * FROM ") + table +
                                      " WHERE [river_id]=? AND [reach_id]=? AND [rs]=? AND ([profno]=? OR [profno]=?) "
                                      "ORDER BY rowid");
        st.bindAll({ctx.river, ctx.reach, ctx.rs, ctx.natural(), ctx.floodway()});
        while (st.step()) {
            const Row r = st.row();
            e.abutLU = std::min(e.abutLU, r.single("LAbutStU"));
            e.abutLD = std::min(e.abutLD, r.single("LAbutStD"));
            e.abutRU = std::max(e.abutRU, r.single("RAbutStU"));
            e.abutRD = std::max(e.abutRD, r.single("RAbutStD"));
            // Abutments are already folded by this point; only the weir limits need weir flow.
            if (r.single("qWeir") == 0.0f) continue;
            const int profno = static_cast<int>(r.integer("profno"));
            // Any row that is not natural here counts as floodway, since the query admits just the
            // two profiles.
            if (profno == ctx.natural()) {
                e.weirL = std::min(e.weirL, r.single("WEIRSTAL"));
                e.weirR = std::max(e.weirR, r.single("WEIRSTAR"));
            } else {
                e.weirL2 = std::min(e.weirL2, r.single("WEIRSTAL"));
                e.weirR2 = std::max(e.weirR2, r.single("WEIRSTAR"));
            }
        }
    }
    // Runs only after all three row sets returned rows.
    FloodwayJudge(ctx, positions, e).run();
}

}  // namespace hydrovet::checks::structure
