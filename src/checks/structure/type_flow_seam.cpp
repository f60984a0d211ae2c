// The type-of-flow and culvert sub-checks of the structure check, as the driver calls them:
//  - typeFlowChecks, under "TYPE OF FLOW CHECK": the bridge type of flow for the natural and the
//    floodway profile, then the culvert type of flow likewise (structures that are not inline
//    weirs), or the inline weir type of flow (inline weirs); each may set the stop flag;
//  - culvertCoefCheck and culvertCriteriaCheck, under the culvert headings the driver writes for
//    a structure with culverts.
#include "checks/structure/structure_context.h"

namespace hydrovet::checks::structure {

void typeFlowChecks(StructureContext& ctx) {
    if (ctx.type != "Inline") {
        // Each profile's bridge check traps its own failure; the culvert check reports its own.
        runSubCheck(ctx, "typeFlowCheck_br", [&ctx] { typeFlowCheck_br(ctx, 0); });
        if (ctx.floodwaySet()) runSubCheck(ctx, "typeFlowCheck_br", [&ctx] { typeFlowCheck_br(ctx, 1); });
        typeFlowCheck_cu(ctx, 0);
        if (ctx.floodwaySet()) typeFlowCheck_cu(ctx, 1);
    } else {
        // The inline weir check arms no handler: its failure ends the structure check.
        typeFlowCheck_iw(ctx);
    }
}

// culvert type of flow: built in culvert_checks.cpp
void typeFlowCheck_cu(StructureContext& ctx, int profileIndex) {
    (void)ctx;
    (void)profileIndex;
}

void culvertCoefCheck(StructureContext& ctx) { (void)ctx; }

void culvertCriteriaCheck(StructureContext& ctx) { (void)ctx; }

}  // namespace hydrovet::checks::structure
