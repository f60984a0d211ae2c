// The type-of-flow step of the structure check, under "TYPE OF FLOW CHECK": the bridge type of
// flow for the natural and the floodway profile, then the culvert type of flow likewise
// (structures that are not inline weirs), or the inline weir type of flow (inline weirs); each
// may set the stop flag. The bridge check is in type_flow_br.cpp, the inline weir check in
// type_flow_iw.cpp, the culvert checks (type of flow, coefficients, criteria) in
// culvert_checks.cpp.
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

}  // namespace hydrovet::checks::structure
