/*
 * Lists the extraction's derivation procedures under display names for the bench to time one by
 * one against a shared WorkingState. Each procedure is wrapped in a lambda with the common
 * signature int(WorkingState&, Ui&), and a result of 0 means success. The list is returned in a
 * fixed order; computeMinSta is listed twice. buildNtTable exposes the NT table builder to the
 * bench.
 */
#include "bench_steps.h"

#include "extract/derive/abutment.h"
#include "extract/derive/bank_slope.h"
#include "extract/derive/check_tables.h"
#include "extract/derive/ineff_groups.h"
#include "extract/derive/post_process.h"
#include "extract/derive/struc_order.h"
#include "extract/derive/type_flow.h"
#include "extract/geometry_reader.h"

namespace hydrovet::bench {

std::vector<NamedStep> derivationSteps()
{
    using namespace hydrovet::extract;
    // The steps run in the order of this list, so computeMinSta runs once first and again after
    // computeBankStaSlope.
    return {
        {"computeMinSta", [](app::WorkingState& s, platform::Ui& ui) { return computeMinSta(s, ui); }},
        {"createStrucOrder", [](app::WorkingState& s, platform::Ui& ui) { return createStrucOrder(s, ui); }},
        {"getGeometryData", [](app::WorkingState& s, platform::Ui& ui) { return getGeometryData(s, ui); }},
        {"computeAbutment", [](app::WorkingState& s, platform::Ui& ui) { return computeAbutment(s, ui); }},
        {"postprocess", [](app::WorkingState& s, platform::Ui& ui) { return postprocess(s, ui); }},
        {"computeBankStaSlope", [](app::WorkingState& s, platform::Ui& ui) { return computeBankStaSlope(s, ui); }},
        {"computeMinSta (again)", [](app::WorkingState& s, platform::Ui& ui) { return computeMinSta(s, ui); }},
        {"createFWtable", [](app::WorkingState& s, platform::Ui& ui) { return createFWtable(s, ui); }},
        {"CreatXSTable", [](app::WorkingState& s, platform::Ui& ui) { return CreatXSTable(s, ui); }},
        {"computeTypeFlow", [](app::WorkingState& s, platform::Ui& ui) { return computeTypeFlow(s, ui) ? 1 : 0; }},
        {"computeBrCcCe", [](app::WorkingState& s, platform::Ui& ui) { return computeBrCcCe(s, ui); }},
        {"computeIneffSta", [](app::WorkingState& s, platform::Ui& ui) { return computeIneffSta(s, ui); }},
        {"computeStrucGroup", [](app::WorkingState& s, platform::Ui& ui) { return computeStrucGroup(s, ui); }},
    };
}

void buildNtTable(app::WorkingState& state, platform::Ui& ui)
{
    extract::createNTtable(state, ui);
}

}  // namespace hydrovet::bench
