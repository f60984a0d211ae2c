/*
 * Fills the check database from a HEC-RAS steady results file and sets the run's facts in the
 * working state. getResultsData empties the working tables and reads the results file whole. It
 * then reads the plan and flow facts from the text files and, inside one transaction, writes the
 * section tables, the encroachment rows, the geometry copy when no text geometry file exists, and
 * the facts. Structure side rows are interleaved into bankstatb by writeSections only so the
 * structure order can label the sections around each structure; geometryStep, run later, deletes
 * them again before reading geometry.
 */
#include "extract/hdf/results_reader.h"

#include "checkdb/database.h"
#include "checkdb/maintenance.h"
#include "common/text.h"
#include "extract/geometry_reader.h"
#include "extract/hdf/derivations.h"
#include "extract/hdf/plan_facts.h"
#include "extract/plan_data.h"
#include "extract/report/report_reader.h"

#include <cmath>
#include <filesystem>

namespace hydrovet::extract::hdf {

using checkdb::Value;
using platform::Icon;

namespace {

// Prefix of every failure message; getResultsData puts the reason on a second line after it.
constexpr const char* kFailure = "ERROR: getResultsData()";
// Sections between two looks at pending window events.
constexpr std::size_t kSectionsBetweenEvents = 2048;

// An empty path counts as missing without a filesystem look, and the error_code overload makes an
// unreadable path count as missing instead of throwing.
bool fileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Drops every apostrophe, so "a'b" and "ab" give the same river or reach key.
std::string removeApostrophes(std::string text)
{
    std::erase(text, '\'');
    return text;
}

// A value HEC-RAS left blank (NaN) is stored as the report reader stores a blank field: 0.
float orZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// NaN or infinity becomes no value, so a blank encroachment station is absent rather than 0.
std::optional<float> present(float value)
{
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

// The key every row of a section is written under: the cleaned river and reach and the station as
// a number.
struct Location {
    std::string river;
    std::string reach;
    float station = 0.0f;
};

Location locationOf(const ResultsSection& s)
{
    // Trimmed and apostrophe-free names; this same cleaning and the "1" default are repeated
    // inline for structures in writeSections and setFacts, and all must stay alike for the
    // compareText matches to hold.
    Location l{removeApostrophes(common::trim(s.river)), removeApostrophes(common::trim(s.reach)), s.station};
    if (l.reach.empty())
        l.reach = "1";
    return l;
}

// The report's structure text of a structure kind of the geometry copy ("Bridge", "Culvert",
// "Inline Weir", "Multiple Opening"); empty for what is no structure of the structure order.
std::string structureKindText(const std::string& kind)
{
    // Tested in this order, so a kind holding both "BRIDGE" and "CULVERT" gives "Bridge";
    // "Lateral" matches none and gives empty, which keeps lateral structures out of the structure
    // order.
    const std::string upper = common::toUpper(kind);
    if (common::contains(upper, "BRIDGE"))
        return "Bridge";
    if (common::contains(upper, "CULVERT"))
        return "Culvert";
    if (common::contains(upper, "INLINE"))
        return "Inline Weir";
    if (common::contains(upper, "MULT"))
        return "Multiple Opening";
    return "";
}

// The bankstatb rows of a structure's two sides, as the report reader writes them from the
// structure's internal sections: the banks of each side (the neighbouring section's where the
// geometry copy gives none), the deck width as the upstream side's lengths, the rest of the
// upstream section's lengths on the downstream side. They put the structure into the structure
// order, so that its bounding sections are Sections 1 to 4 as in a report.
void writeStructureSides(checkdb::Inserter& bankstatb, const ResultsStructure& s, const Location& at,
                         const ResultsSection& upstream, const ResultsSection& downstream)
{
    const std::string kind = structureKindText(s.kind);
    // Falls back for NaN or infinity: a width of NaN becomes 0, a NaN upstream left bank becomes
    // the upstream section's left bank.
    auto or_ = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
    const float width = or_(s.width, 0.0f);
    const float distance = or_(s.upstreamDistance, 0.0f);
    const float contraction = or_(s.contraction, upstream.geometry.contraction);
    const float expansion = or_(s.expansion, upstream.geometry.expansion);
    const float upLeft = or_(s.upLeftBank, upstream.geometry.leftBank);
    const float upRight = or_(s.upRightBank, upstream.geometry.rightBank);
    const float downLeft = or_(s.downLeftBank, downstream.geometry.leftBank);
    const float downRight = or_(s.downRightBank, downstream.geometry.rightBank);
    const SectionGeometry& u = upstream.geometry;
    // The "-Up" row: the upstream banks, their centre, and the deck width in all three length
    // columns, under the structure's own station; chlLength2 stays empty.
    bankstatb.insert({at.river, at.reach, at.station, static_cast<double>(upLeft), static_cast<double>(upRight),
                      centerStation(upLeft, upRight), width, width, width, contraction, expansion, kind + "-Up",
                      Value()});
    // The "-Dn" row's lengths are the upstream section's minus distance plus width: a channel
    // length of 100 with distance 20 and width 30 gives 50.
    bankstatb.insert({at.river, at.reach, at.station, static_cast<double>(downLeft), static_cast<double>(downRight),
                      centerStation(downLeft, downRight), u.lengthLeft - (distance + width),
                      u.lengthChannel - (distance + width), u.lengthRight - (distance + width), contraction, expansion,
                      kind + "-Dn", Value()});
}

// The tables of the plain sections, written in river order.
void writeSections(checkdb::Database& db, const SteadyResults& r, platform::Ui& ui)
{
    // ID numbers the ground points 1, 2, ... within each section; it restarts for every section.
    checkdb::Inserter gr(db, "gr", {"river_id", "reach_id", "rs", "station", "elevation", "struc", "ID"});
    checkdb::Inserter manntb(db, "manntb", {"river_id", "reach_id", "rs", "station", "Manning", "struc", "Order"});
    checkdb::Inserter bankstatb(db, "bankstatb",
                                {"river_id", "reach_id", "rs", "sta lob", "sta rob", "center station", "rlen lob",
                                 "rlen chl", "rlen rob", "cntr", "exp", "struc", "chlLength2"});
    checkdb::Inserter cs(db, "cs",
                         {"river_id", "reach_id", "rs", "eg El", "vel head", "wSel", "crit ws", "q Total", "q lob",
                          "q chl", "q rob", "topWid", "Max chl dpth", "hydro dpth lob", "hydro dpth chl",
                          "hydro dpth rob", "Conv total", "min chl el", "rlen lob", "rlen chl", "rlen rob",
                          "opt_Levee_L", "elev_Levee_L", "opt_Levee_R", "elev_Levee_R", "opt_Block", "lidOption",
                          "struc", "gateName", "profNo", "Order", "seq"});
    checkdb::Inserter hydrovet(db, "hydrovet",
                               {"river_id", "reach_id", "rs", "struc", "Froude", "topwdthAct", "ConvRatio",
                                "ProfDeltaWs", "LeftStaEff", "encStaL", "CenterStation", "encStaR", "RghtStaEff",
                                "minChEl", "LeftStagn", "RightStagn", "profNo", "seq"});
    checkdb::Inserter expcntr(db, "expcntr", {"river_id", "reach_id", "rs", "struc", "cntr", "exp"});

    const std::size_t profiles = r.profileNames.size();
    // Encroachment stations are used only when both the left and right tables exist; one alone
    // counts as none.
    const bool encroachments = r.has(Quantity::EncroachmentLeft) && r.has(Quantity::EncroachmentRight);
    // One running counter over all sections and profiles, written as seq + 1 to both cs and
    // hydrovet so each pair shares a number; with 3 profiles the first section uses 1 to 3 and the
    // second 4 to 6.
    std::int64_t seq = 0;
    for (std::size_t s = 0; s < r.sections.size(); ++s) {
        // True for s = 2047, 4095, ..., so events are processed once per 2048 sections and never
        // for fewer sections.
        if (s % kSectionsBetweenEvents == kSectionsBetweenEvents - 1)
            ui.processEvents();
        const ResultsSection& section = r.sections[s];
        const SectionGeometry& g = section.geometry;
        const Location at = locationOf(section);
        // The 1-based river position of the section, written as Order to manntb and cs.
        const int order = static_cast<int>(s) + 1;

        std::int64_t id = 0;
        for (const Point& p : g.ground)
            gr.insert({at.river, at.reach, at.station, p.station, p.value, " ", ++id});
        for (const Point& p : g.manning)
            manntb.insert({at.river, at.reach, at.station, p.station, p.value, " ", order});
        const float centre = centerStation(g.leftBank, g.rightBank);
        // A structure between the previous section and this one of the same reach comes first.
        if (s > 0) {
            // The previous section, needed because a structure qualifies only when it lies between
            // that section and this one.
            const Location before = locationOf(r.sections[s - 1]);
            for (const ResultsStructure& structure : r.structures) {
                Location where{removeApostrophes(common::trim(structure.river)),
                               removeApostrophes(common::trim(structure.reach)), structure.station};
                if (where.reach.empty())
                    where.reach = "1";
                // A structure is written only when its kind is of the structure order, it, the
                // previous section and this one share river and reach, and its station is strictly
                // below the previous station and above this one: with 1000 then 900, a structure
                // at 950 qualifies and one at 1000 does not.
                if (structureKindText(structure.kind).empty() || checkdb::compareText(where.river, at.river) != 0
                    || checkdb::compareText(where.reach, at.reach) != 0
                    || checkdb::compareText(before.river, at.river) != 0
                    || checkdb::compareText(before.reach, at.reach) != 0 || !(structure.station < before.station)
                    || !(structure.station > at.station))
                    continue;
                // Several qualifying structures are each written, in the order of r.structures,
                // before this section's own row.
                writeStructureSides(bankstatb, structure, where, r.sections[s - 1], section);
            }
        }
        // The section's own row carries struc " ", the mark geometryStep keeps when it deletes the
        // structure rows; chlLength2 repeats the channel length.
        bankstatb.insert({at.river, at.reach, at.station, static_cast<double>(g.leftBank),
                          static_cast<double>(g.rightBank), centre, g.lengthLeft, g.lengthChannel, g.lengthRight,
                          g.contraction, g.expansion, " ", static_cast<double>(g.lengthChannel)});

        // Without a minimum channel elevation, both the maximum channel depth and min chl el are
        // written as 0.
        const std::optional<float> minChEl = minChannelElevation(g.ground, g.leftBank, g.rightBank);
        // Levee flags depend on the elevation only; a levee with a station but no elevation is
        // flagged as none.
        const Value leveeLeft = g.leftLeveeElevation ? Value("Yes") : Value();
        const Value leveeRight = g.rightLeveeElevation ? Value("Yes") : Value();
        for (std::size_t p = 0; p < profiles; ++p) {
            // Only the encroachment tables may be empty, and they are read only when both exist,
            // so every at() call here finds a row.
            auto v = [&](Quantity q) { return r.table(q).at(p, s); };
            const float ws = v(Quantity::WaterSurface);
            const float eg = v(Quantity::EnergyGrade);
            // Water surface and energy grade go in unfiltered, because readSteadyResults rejects a
            // blank there; the velocity head is their difference, and the other quantities are
            // written as 0 where blank.
            cs.insert({at.river, at.reach, at.station, eg, eg - ws, ws, orZero(v(Quantity::CriticalWaterSurface)),
                       orZero(v(Quantity::FlowTotal)), orZero(v(Quantity::FlowLeft)),
                       orZero(v(Quantity::FlowChannel)), orZero(v(Quantity::FlowRight)),
                       orZero(v(Quantity::TopWidthWithIneffective)), minChEl ? ws - *minChEl : 0.0f,
                       orZero(v(Quantity::HydraulicDepthLeft)), orZero(v(Quantity::HydraulicDepthChannel)),
                       orZero(v(Quantity::HydraulicDepthRight)), orZero(v(Quantity::ConveyanceTotal)),
                       minChEl.value_or(0.0f), g.lengthLeft, g.lengthChannel, g.lengthRight, leveeLeft,
                       g.leftLeveeElevation, leveeRight, g.rightLeveeElevation, g.obstructionCount > 0 ? "Yes" : "",
                       0, " ", Value(), static_cast<int>(p) + 1, order, seq + 1});

            EffectiveLimits limits;
            limits.waterSurface = ws;
            if (encroachments) {
                limits.encroachmentLeft = present(v(Quantity::EncroachmentLeft));
                limits.encroachmentRight = present(v(Quantity::EncroachmentRight));
            }
            limits.ineffective = g.ineffective;
            limits.normalIneffective = g.ineffectiveMode == 0;
            limits.obstructions = g.obstructions;
            limits.leftLeveeStation = g.leftLeveeStation;
            limits.leftLeveeElevation = g.leftLeveeElevation;
            limits.rightLeveeStation = g.rightLeveeStation;
            limits.rightLeveeElevation = g.rightLeveeElevation;
            // Without effective edges, the left and right effective stations are written as 0.
            const auto edges = effectiveStations(g.ground, limits);
            // Froude comes from the channel velocity and hydraulic depth with the file's gravity,
            // and ProfDeltaWs compares this profile's water surface with the first profile's at
            // the same section; the stagnation columns stay 0.
            hydrovet.insert({at.river, at.reach, at.station, "  ",
                             froudeNumber(orZero(v(Quantity::VelocityChannel)),
                                          orZero(v(Quantity::HydraulicDepthChannel)), r.gravity),
                             orZero(v(Quantity::TopWidthActive)), orZero(v(Quantity::ConveyanceTotal)),
                             profileDeltaWs(ws, r.table(Quantity::WaterSurface).at(0, s)),
                             edges ? edges->first : 0.0f,
                             encroachments ? orZero(v(Quantity::EncroachmentLeft)) : 0.0f, centre,
                             encroachments ? orZero(v(Quantity::EncroachmentRight)) : 0.0f,
                             edges ? edges->second : 0.0f, minChEl.value_or(0.0f), 0.0f, 0.0f,
                             static_cast<int>(p) + 1, seq + 1});
            ++seq;
        }
    }
    // The report's summary of contraction and expansion, one row per section, under the river
    // and reach current when the report prints it: the last section's.
    if (!r.sections.empty()) {
        const Location last = locationOf(r.sections.back());
        for (const ResultsSection& section : r.sections)
            expcntr.insert({last.river, last.reach, section.station, Value(), section.geometry.contraction,
                            section.geometry.expansion});
    }
}

// One encr row per encroachment entry of the plan facts; none when the plan gave none.
void writeEncroachments(checkdb::Database& db, const PlanFacts& plan)
{
    checkdb::Inserter encr(db, "encr", {"river_id", "reach_id", "rs", "method", "value1", "value2", "profNo"});
    for (const EncroachmentEntry& e : plan.encroachments)
        encr.insert({e.river, e.reach, e.station, e.method, e.value1, e.value2, e.profile});
}

// The geometry and ineff tables from the geometry copy, as the text geometry reader writes them
// for the plain sections.
void writeGeometryCopy(checkdb::Database& db, const SteadyResults& r)
{
    // Both tables are emptied before writing, so they hold only the geometry copy's rows.
    db.exec("DELETE FROM [geometry]");
    db.exec("DELETE FROM [ineff]");
    checkdb::Inserter geometry(db, "geometry",
                               {"river_id", "reach_id", "rs", "seqno", "inEffNum", "inEffOpt", "leveeOpt_L", "sta_L",
                                "elv_L", "leveeOpt_R", "sta_R", "elv_R", "blockOpt"});
    checkdb::Inserter ineff(db, "ineff",
                            {"river_id", "reach_id", "rs", "sta left", "sta right", "elevation", "Number"});
    // A 1-based sequence running across all sections in river order.
    int seqno = 0;
    for (const ResultsSection& section : r.sections) {
        const Location at = locationOf(section);
        const SectionGeometry& g = section.geometry;
        const int count = static_cast<int>(g.ineffective.size());
        // A levee option is -1 when its station is present, else 0, with 0 for absent stations and
        // elevations; blockOpt is -1 with obstructions and empty otherwise.
        geometry.insert({at.river, at.reach, at.station, ++seqno, count, g.ineffectiveMode,
                         g.leftLeveeStation ? -1 : 0, g.leftLeveeStation.value_or(0.0f),
                         g.leftLeveeElevation.value_or(0.0f), g.rightLeveeStation ? -1 : 0,
                         g.rightLeveeStation.value_or(0.0f), g.rightLeveeElevation.value_or(0.0f),
                         g.obstructionCount > 0 ? Value(-1) : Value()});
        for (const IneffectiveArea& area : g.ineffective)
            ineff.insert({at.river, at.reach, at.station, area.left, area.right, area.elevation, count});
    }
}

void setFacts(app::WorkingState& state, const SteadyResults& r, const PlanFacts& plan, const FlowFacts& flow)
{
    app::ReportFacts& facts = state.facts;
    state.unitSystem = static_cast<std::int16_t>(r.unitSystem());
    // Keeps only the first character of the major version text.
    state.hecRasMajorVersion = r.majorVersion().substr(0, 1);
    // The report titles its profiles "#" and the name ("Profile #PF 1"): the names keep that form.
    state.profileNames.clear();
    // "PF 1" becomes "#PF 1".
    for (const std::string& name : r.profileNames)
        state.profileNames.push_back("#" + name);
    state.profileCount = static_cast<std::int16_t>(r.profileNames.size());

    facts.flowRegime = plan.flowRegime;
    facts.wsTolerance = plan.wsTolerance.value_or(0.0f);
    facts.criticalDepthTolerance = plan.criticalDepthTolerance.value_or(0.0f);
    facts.maxIterations = plan.maxIterations.value_or(0.0f);
    facts.maxDifferenceTolerance = plan.maxDifferenceTolerance.value_or(0.0f);
    facts.flowToleranceFactor = plan.flowToleranceFactor.value_or(0.0f);
    // The results file's friction slope method, upper-cased, wins; the plan's is used only when
    // the file gives none.
    facts.frictionSlopeMethod =
        r.frictionSlopeMethod.empty() ? plan.frictionSlopeMethod : common::toUpper(r.frictionSlopeMethod);
    facts.equalConveyance = plan.equalConveyance;
    facts.boundaryConditions = flow.boundaryConditions;

    for (const ResultsSection& section : r.sections)
        if (section.interpolated) {
            const Location at = locationOf(section);
            facts.interpolatedSections.push_back({at.river, at.reach, at.station});
        }
    facts.structureCount = 0;
    for (const ResultsStructure& s : r.structures) {
        std::string reach = removeApostrophes(common::trim(s.reach));
        if (reach.empty())
            reach = "1";
        // "LATERAL" is tested first, so a lateral structure is never counted in structureCount;
        // kinds that are neither lateral nor of the structure order are skipped entirely.
        if (common::contains(common::toUpper(s.kind), "LATERAL"))
            facts.lateralStructures.push_back(
                {removeApostrophes(common::trim(s.river)), reach, s.station, -9999, "Lateral Weirs"});
        else if (!structureKindText(s.kind).empty()) {
            ++facts.structureCount;
            facts.structuresWithoutOutput.push_back(
                {removeApostrophes(common::trim(s.river)), reach, s.station, common::trim(s.kind)});
        }
    }

    auto unknown = [&facts](const std::string& text) { facts.unknownFacts.push_back(text); };
    // The encroachment methods count as known only when the plan file was read.
    facts.encroachmentMethodsKnown = plan.planRead;
    if (!plan.planRead)
        unknown("Flow regime, computation tolerances, equal conveyance and encroachment methods: not known "
                "(no plan file " + std::filesystem::path(state.planFile).filename().string() + ")");
    if (!flow.flowRead)
        unknown("Boundary conditions: not known (no flow file "
                + std::filesystem::path(state.flowFile).filename().string() + ")");
    if (flow.internalChanges)
        unknown("Changes in WS and EG: not known (the flow file sets them; only a detailed report lists them)");
    // Lid options and junction lengths come only from the text geometry file, so its absence is
    // reported here.
    if (!fileExists(state.geometryFile))
        unknown("Lid options and junction lengths: not known (no geometry file "
                + std::filesystem::path(state.geometryFile).filename().string() + ")");
}

// The encroached profiles when no plan file says which: those with an encroachment station.
void encroachedFromResults(app::WorkingState& state, const SteadyResults& r)
{
    // Every profile starts as not encroached; a profile becomes encroached when any section has a
    // finite left encroachment station, and the right table is not consulted.
    state.profileEncroached.assign(r.profileNames.size(), false);
    if (!r.has(Quantity::EncroachmentLeft))
        return;
    const ResultTable& left = r.table(Quantity::EncroachmentLeft);
    for (std::size_t p = 0; p < r.profileNames.size(); ++p)
        for (float value : left.values[p])
            if (std::isfinite(value))
                state.profileEncroached[p] = true;
}

}  // namespace

std::vector<std::string> missingTextFileWarnings(const app::WorkingState& state)
{
    // A file the plan does not name (no plan, or no line for it) is "of the plan".
    auto named = [](const std::string& path) { return path.empty() ? std::string("of the plan") : path; };
    std::vector<std::string> texts;
    // Each missing file adds one text, in the order plan, flow, geometry.
    if (!fileExists(state.planFile))
        texts.push_back("The plan file " + named(state.planFile)
                        + " is missing: the flow regime, the computation tolerances and the encroachment methods "
                          "are not known, and the reports say so.");
    if (!fileExists(state.flowFile))
        texts.push_back("The flow file " + named(state.flowFile)
                        + " is missing: the boundary conditions are not known, and the reports say so.");
    if (!fileExists(state.geometryFile))
        texts.push_back("The geometry file " + named(state.geometryFile)
                        + " is missing: the geometry is read from the results file's copy; lid options and "
                          "junction lengths, which only the geometry file holds, are not known.");
    return texts;
}

int getResultsData(app::WorkingState& state, platform::Ui& ui, const std::string& resultsPath)
{
    // Facts and version are reset before anything can fail, so a failed read leaves none of a
    // previous run's facts.
    extract::resetReportFacts(state);
    state.hecRasMajorVersion.clear();
    try {
        // A failure to empty the tables goes through the same message path as a bad results file.
        if (!checkdb::clearTables(state.checkDatabasePath()))
            throw ResultsFileError("the working tables of " + state.checkDatabasePath().string()
                                   + " could not be emptied");
        const SteadyResults results = readSteadyResults(resultsPath);
        ui.processEvents();
        // The profile count and names let the plan and flow readers size their facts to the
        // results' profiles.
        const PlanFacts plan = readPlanFacts(state.planFile, static_cast<int>(results.profileNames.size()));
        const FlowFacts flow = readFlowFacts(state.flowFile, results.profileNames);

        checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
        // Every write below shares one transaction, committed only at the end; the early return
        // after getPlanData and any throw leave it uncommitted.
        checkdb::Transaction transaction(db);
        writeSections(db, results, ui);
        writeEncroachments(db, plan);
        if (!fileExists(state.geometryFile))
            writeGeometryCopy(db, results);
        setFacts(state, results, plan, flow);
        // The plan data reader decides the encroached profiles only for a multi-profile run whose
        // plan file was read; otherwise they are taken from the encroachment stations in the
        // results.
        if (state.profileCount > 1 && plan.planRead) {
            if (getPlanData(state, ui, state.planFile, db) != 0)
                return -1;
        } else {
            encroachedFromResults(state, results);
        }
        transaction.commit();
    } catch (const ResultsFileError& e) {
        ui.message(std::string(kFailure) + "\r\n" + e.what(), Icon::Critical);
        return -1;
    } catch (const std::exception& e) {
        ui.message(std::string(kFailure) + "\r\n" + e.what(), Icon::Critical);
        return -1;
    }
    // The missing-file warnings are shown only after a successful read, joined into one message.
    const auto warnings = missingTextFileWarnings(state);
    if (!warnings.empty()) {
        std::string text;
        for (const std::string& w : warnings)
            text += (text.empty() ? "" : "\r\n") + w;
        ui.message(text, Icon::Exclamation);
    }
    return 0;
}

// For an extraction from a results file, drops the structure rows, then reads the text geometry
// file when it exists; for other sources it only calls getGeometryData.
int geometryStep(app::WorkingState& state, platform::Ui& ui)
{
    if (state.dataSource == app::DataSource::Results) {
        // The structure order has labelled the sections around each structure; the structures'
        // own rows go again, as no step after it has structure output to work on.
        try {
            checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
            checkdb::Transaction transaction(db);
            // Plain section rows carry struc " ", so these deletes keep them and remove every
            // structure side row.
            db.exec("DELETE FROM [tmp] WHERE [struc] <> ' '");
            db.exec("DELETE FROM [bankstatb] WHERE [struc] <> ' '");
            transaction.commit();
        } catch (const std::exception&) {
            // Here the failure message carries no second line with the reason.
            ui.message(std::string(kFailure), Icon::Critical);
            return -1;
        }
        // Without a text geometry file, the geometry and ineff tables written from the results
        // file's copy stand as they are.
        if (!fileExists(state.geometryFile))
            return 0;  // the results file's geometry copy filled geometry and ineff
    }
    return getGeometryData(state, ui);
}

}  // namespace hydrovet::extract::hdf
