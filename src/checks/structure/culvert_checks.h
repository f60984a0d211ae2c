// The culvert sub-checks of the structure check:
//  - typeFlowCheck_cu, under "TYPE OF FLOW CHECK": for each culvert of the structure and the
//    profile under review, why its type of flow is low, pressure, low and weir or pressure and
//    weir flow (one of CV LF 01, CV PF 01, CV LW 01, CV PW 01: the one that explains the type of
//    flow derived by the extraction, chosen in the order of the derivation's tests), weir flow
//    that HEC-RAS did not compute (CV LW 02, CV PW 02) or whose flows do not balance (CV LW 03,
//    CV PW 03), and a type of flow that could not be determined (CV TF 01, which stops the
//    structure's remaining checks);
//  - culvertCoefCheck, under "CULVERT COEFFICIENT CHECK": entrance loss coefficient against the
//    FHWA chart and scale, exit loss coefficient against 1.0, n value against the range of the
//    culvert material (CV CF 01 to 03);
//  - culvertCriteriaCheck, under "CULVERT CRITERIA CHECK": the solution criterion and the minimum
//    weir flow elevation (CV SC 01, CV LF 02/03, CV PF 02/03).
// Each reads the culvert rows of the structure's river, reach and station itself, from the first
// row, in table order. Every message begins with an empty line and "RS:" with, at column 11, the
// station and " This is " and the culvert's name.
#pragma once

#include "checks/structure/structure_context.h"

namespace hydrovet::checks::structure {

// CV type of flow of the structure's culverts for profile index 0 (natural) or 1 (floodway).
void typeFlowCheck_cu(StructureContext& ctx, int profileIndex);

void culvertCoefCheck(StructureContext& ctx);
void culvertCriteriaCheck(StructureContext& ctx);

}  // namespace hydrovet::checks::structure
