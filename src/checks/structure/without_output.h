// The structure check on data extracted from a steady results file: the file holds the
// structures' geometry but no output of them (no structure rows, no type of flow, no internal
// sections). For every structure of the file the report lists its location and kind and, under
// the heading of each sub-check, one plain line saying that it was not run and why: never a
// finding, never silence.
#pragma once

#include "checks/report_writer.h"
#include "state/working_state.h"

#include <string>
#include <vector>

namespace hydrovet::checks::structure {

// The reason every sub-check gives.
inline constexpr const char* kNoStructureOutput = "no structure output in a results file";

// The lines written for one structure under each sub-check heading, in report order: pairs of
// heading and the one line "Not run: " + kNoStructureOutput + " (" + what the sub-check needs + ")."
struct SkippedSubCheck {
    const char* heading;
    int dashes;
    const char* needs;
    bool culvertsOnly;
    bool floodwayOnly;
};
const std::vector<SkippedSubCheck>& skippedSubChecks();

// Writes the report body after its header: the structures of facts.structuresWithoutOutput,
// each with its sub-check lines.
void writeStructuresWithoutOutput(CheckReport& report, const app::WorkingState& state);

}  // namespace hydrovet::checks::structure
