// The type-of-flow and culvert sub-checks of the structure check, as the driver calls them:
//  - typeFlowChecks, under "TYPE OF FLOW CHECK": the bridge type of flow for the natural and the
//    floodway profile, then the culvert type of flow likewise (structures that are not inline
//    weirs), or the inline weir type of flow (inline weirs); each may set the stop flag;
//  - culvertCoefCheck and culvertCriteriaCheck, under the culvert headings the driver writes for
//    a structure with culverts.
// They judge nothing yet: the structure report is complete without them, and their headings
// stand empty.
#include "checks/structure/structure_context.h"

namespace hydrovet::checks::structure {

void typeFlowChecks(StructureContext& ctx) { (void)ctx; }

}  // namespace hydrovet::checks::structure
