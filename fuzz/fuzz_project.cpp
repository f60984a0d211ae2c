// The project and plan readers: the input is read as a project file (its current plan), as a
// plan file (its geometry and flow files), and for the plan's floodway encroachments against
// hydrovet rows of three profiles.
#include "app/project.h"
#include "checkdb/database.h"
#include "common/line_reader.h"
#include "extract/plan_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrovet;
    fuzz::Workspace& w = fuzz::workspace();
    const std::string path = w.write("model.p01", data, size);
    try {
        (void)app::readCurrentPlan(path);
        (void)app::readPlanFileNames(path);
    } catch (const common::LineTooLong&) {
    }
    static checkdb::Database db = [&w] {
        checkdb::Database d = checkdb::Database::open(w.state.checkDatabasePath());
        d.exec("DELETE FROM hydrovet");
        for (int profile = 1; profile <= 3; ++profile)
            d.exec("INSERT INTO hydrovet (river_id, reach_id, rs, struc, profNo) VALUES (?, ?, ?, '  ', ?)",
                   {"River", "Reach", 100.0f, profile});
        return d;
    }();
    w.state.profileCount = 3;
    extract::getPlanData(w.state, w.ui, path, db);
    return 0;
}
