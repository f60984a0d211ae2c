/*
 * Writes the report body for structures that have geometry but no output. For each structure it
 * writes a location block between two dash rules, then one "Not run" line under each sub-check
 * heading that applies to it. The heading table is built once and shared by every structure.
 * Culvert-only entries are kept only when the structure's kind contains CULVERT, matched after
 * upper-casing. The floodway entry is kept only when both a natural and a floodway profile are
 * chosen.
 */
#include "checks/structure/without_output.h"

#include "checks/structure/structure_context.h"
#include "common/report_line.h"
#include "common/text.h"

namespace hydrovet::checks::structure {

using common::ReportLine;

const std::vector<SkippedSubCheck>& skippedSubChecks()
{
    // Each entry holds the heading, the dash count of its section rule, what the sub-check needs,
    // culverts-only and floodway-only; the list order is the report order.
    static const std::vector<SkippedSubCheck> subChecks = {
        {"GEOMETRIC CHECK", 17, "the abutments and low chords come from the structure's internal sections", false,
         false},
        {"TYPE OF FLOW CHECK", 18, "the type of flow and the flow through the structure are structure output", false,
         false},
        {"DISTANCE CHECK", 15, "the distances are measured on the structure's internal sections", false, false},
        {"CULVERT COEFFICIENT CHECK", 26, "the culvert table is read with the structure output", true, false},
        {"CULVERT CRITERIA CHECK", 23, "the culvert table is read with the structure output", true, false},
        {"INEFFECTIVE FLOW CHECK", 23, "the ineffective flow stations are set from the opening's abutments", false,
         false},
        {"FLOODWAY CHECK", 15, "the floodway rules compare the structure's output with its bounding sections", false,
         true},
    };
    return subChecks;
}

void writeStructuresWithoutOutput(CheckReport& report, const app::WorkingState& state)
{
    // A profile number of 0 means none is chosen, so one missing profile drops the floodway
    // heading for every structure.
    const bool floodway = state.naturalProfile != 0 && state.floodwayProfile != 0;
    for (const app::StructureLocation& s : state.facts.structuresWithoutOutput) {
        report.emptyLines(2);
        report.line(dashes(kDashCount));
        report.line(ReportLine().text("RIVER/REACH:").tab(20).text(s.river + ", " + s.reach));
        report.line(ReportLine().text("RIVER STATION:").tab(19).number(s.station));
        report.line(ReportLine().text("TYPE OF STRUCTURE:").tab(20).text(s.kind));
        report.line(dashes(kDashCount));
        // The kind is upper-cased first, so "Box Culvert" counts as a culvert and keeps both
        // culvert headings.
        const bool culvert = common::contains(common::toUpper(s.kind), "CULVERT");
        for (const SkippedSubCheck& sub : skippedSubChecks()) {
            if ((sub.culvertsOnly && !culvert) || (sub.floodwayOnly && !floodway))
                continue;
            report.section(1, sub.heading, sub.dashes);
            report.line(std::string("Not run: ") + kNoStructureOutput + " (" + sub.needs + ").");
        }
    }
}

}  // namespace hydrovet::checks::structure
