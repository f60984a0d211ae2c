// The facts of a steady run that a detailed report prints in its plan summary and that a results
// file does not hold, read from the text plan and flow files beside it:
//   plan file   flow regime ("Subcritical Flow", "Supercritical Flow", "Mixed Flow"), the five
//               tolerances ("Std Step Tol=", "Critical Tol=", "Num of Std Step Trials=",
//               "Max Error Tol=", "Flow Tol Ratio="), the friction slope method
//               ("Friction Slope Method=" 1 to 4), equal conveyance (first value of
//               "Encroach Param="), and the encroachment method and values of every node and
//               encroached profile ("Encroach River=", "Encroach Reach=", "Encroach Node=" and
//               its entry lines, read as the plan reader reads them);
//   flow file   the boundary conditions of each reach and profile ("Boundary for River Rch &
//               Prof#=", "Up Type=", "Dn Type=", "Dn Known WS=", "Dn Slope=" ...) in the words
//               of the report ("Known WS = 48.84", "Normal S = 0.001", "Critical Depth",
//               "Rating Curve"), and whether it sets internal changes in WS and EG.
#pragma once

#include "state/working_state.h"

#include <optional>
#include <string>
#include <vector>

namespace hydrovet::extract::hdf {

// An encroachment of one node and profile, as the report's encroachment table lists it.
struct EncroachmentEntry {
    std::string river;
    std::string reach;
    float station = 0.0f;
    int profile = 0;  // 2 for the first encroached profile
    int method = 0;
    float value1 = 0.0f;
    float value2 = 0.0f;
};

struct PlanFacts {
    bool planRead = false;
    std::string flowRegime;
    std::optional<float> wsTolerance, criticalDepthTolerance, maxIterations, maxDifferenceTolerance,
        flowToleranceFactor;
    std::string frictionSlopeMethod;  // upper-cased words, "" when the plan gives none
    std::string equalConveyance;      // "True" or "False"; "" when the plan encroaches nothing
    std::vector<EncroachmentEntry> encroachments;  // nodes with a method other than 0
};

struct FlowFacts {
    bool flowRead = false;
    std::vector<app::BoundaryCondition> boundaryConditions;
    bool internalChanges = false;  // "Set Internal Change" lines: changes in WS and EG
};

// Reads the plan file at `path`; `profileCount` limits the encroached profiles as the plan
// reader limits them. A missing file gives planRead false. Throws std::runtime_error naming the
// file and line when an encroachment node is cut short.
PlanFacts readPlanFacts(const std::string& path, int profileCount);

// Reads the flow file at `path`; `profileNames` name the profiles by their number. A missing
// file gives flowRead false.
FlowFacts readFlowFacts(const std::string& path, const std::vector<std::string>& profileNames);

}  // namespace hydrovet::extract::hdf
