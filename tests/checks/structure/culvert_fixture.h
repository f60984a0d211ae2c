// Culvert rows for the structure check tests, and a way to run one culvert sub-check on its own
// with the Section 3 values given, reading back exactly the lines it wrote.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checks/structure/culvert_checks.h"
#include "structure_fixture.h"

namespace hydrovet::checks::structure_test {

// The location line of the messages of the culvert "Culvert #1" at 100.
inline const std::string kLocation = "RS:       100 This is Culvert #1";

class CulvertFixture : public StructureFixture {
protected:
    // A culvert at 100 bounded by 130 (4), 120 (3), 90 (2), 80 (1); `withSection3` false leaves
    // Section 3 out.
    void culvertStructure(const std::string& kind = "Culvert", bool withSection3 = true,
                          std::vector<int> profiles = {1}) {
        section(130, 4, 100, 1, profiles);
        if (withSection3) section(120, 3, 100, 1, profiles);
        structureRow(100, kind, 1, {"Culvert #1"}, profiles);
        section(90, 2, 100, 1, profiles);
        section(80, 1, 100, 1, profiles);
    }

    // A culvert row at 100: a 5 ft concrete box (FHWA chart 1, scale 1) in low flow with a flow
    // area, crowns at 55, top of road at 58, invert at 50. `extra` replaces or adds fields.
    void culvert(const Fields& extra = {}, int profile = 1, const std::string& name = "Culvert #1") {
        Fields f{{"rs", 100.0f},          {"Name", name},
                 {"profNo", profile},     {"desc", "Culvert " + name},
                 {"shape", "Box"},        {"typeFlow", "Low Flow"},
                 {"MnTpRdU", 58.0f},      {"MnTpRdD", 58.0f},
                 {"mxLoCdU", 55.0f},      {"mxLoCdD", 55.0f},
                 {"MinTopRd", 58.0f},     {"elev_Weir", 0.0f},
                 {"culv ws in", 53.0f},   {"culv ws out", 53.0f},
                 {"culv inv el up", 50.0f}, {"culv inv el dn", 49.5f},
                 {"rise", 5.0f},          {"Span", 6.0f},
                 {"area", 40.0f},         {"culv q", 300.0f},
                 {"qWeir", 0.0f},         {"criteria", "Highest U.S. EG"},
                 {"chart", "# 1 - Concrete pipe"}, {"Scale", "# 1 - Square edge entrance with headwall"},
                 {"ent_loss_coeff", 0.5f}, {"ext_loss_coeff", 1.0f},
                 {"n value", 0.013f},     {"up_dist", 10.0f},
                 {"Length", 30.0f},       {"LAbutStU", 200.0f},
                 {"RAbutStU", 400.0f},    {"LAbutStD", 200.0f},
                 {"RAbutStD", 400.0f}};
        for (const auto& e : extra) {
            bool replaced = false;
            for (auto& field : f)
                if (checkdb::compareText(field.first, e.first) == 0) field.second = e.second, replaced = true;
            if (!replaced) f.push_back(e);
        }
        row("culvert", f);
    }

    struct Direct {
        std::vector<std::string> lines;  // every line the check wrote
        std::vector<Finding> findings;
        bool stopFlag = false;
    };

    // Runs `check` on the culvert structure at 100 of type `type`, with EGEL and flow at
    // Section 3 of the natural (index 0) and floodway (index 1) profiles as given.
    Direct direct(const std::function<void(structure::StructureContext&)>& check, structure::ProfilePair egel3,
                  structure::ProfilePair q3, const std::string& type = "Culvert") {
        const std::filesystem::path path = dir / "direct.txt";
        Direct out;
        {
            checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
            CheckReport report("strucCheck", path, fixedClock("1/4/2011", "10:00:00 AM"));
            report.create();
            structure::StructureContext ctx(report, db, state, ui);
            ctx.resetSections();
            ctx.river = river;
            ctx.reach = reach;
            ctx.rs = 100.0f;
            ctx.type = type;
            ctx.tmpStruc = type;
            ctx.sectionEgel[3] = egel3;
            ctx.sectionQ[3] = q3;
            check(ctx);
            report.end("END");
            out.findings = report.findings();
            out.stopFlag = ctx.stopFlag;
        }
        out.lines = test::crlfLines(test::readFile(path));
        // Without the empty line and the end line.
        if (out.lines.size() >= 2) out.lines.resize(out.lines.size() - 2);
        return out;
    }

    Direct typeFlow(float egel3, float q3 = 1000.0f, const std::string& type = "Culvert") {
        return direct([](structure::StructureContext& ctx) { structure::typeFlowCheck_cu(ctx, 0); }, {egel3, 0.0f},
                      {q3, 0.0f}, type);
    }
    Direct coefficients() {
        return direct([](structure::StructureContext& ctx) { structure::culvertCoefCheck(ctx); }, {0.0f, 0.0f},
                      {0.0f, 0.0f});
    }
    Direct criteria(float egel3) {
        return direct([](structure::StructureContext& ctx) { structure::culvertCriteriaCheck(ctx); }, {egel3, 0.0f},
                      {0.0f, 0.0f});
    }
};

}  // namespace hydrovet::checks::structure_test
