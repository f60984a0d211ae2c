// The post process completes the structure tables after the abutment computation: bridge
// opening numbers of multiple openings, the bridge option flags, governing top of road and low
// chord, the type of flow of gated inline structures, the stations the ineffective flow areas are
// compared with, the submerged pressure-flow coefficient and the energy grade it implies, the
// values copied between multiple-opening rows and their bridge and culvert rows, and the reach
// lengths of the internal sections of structures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Returns 0 on success; -1 after a database failure, shown as "ERROR: postprocess()". What was
// written before the failure stays.
int postprocess(app::WorkingState& state, platform::Ui& ui);

// The stations of Sections 1 to 4 of one structure (index 1..4); nullopt where the structure has
// no such section.
struct SectionStations {
    std::array<std::optional<float>, 5> station{};
    const std::optional<float>& operator[](int section) const { return station.at(static_cast<std::size_t>(section)); }
};

// Finds the bounding sections of structures in `tmp`: the plain cross sections of the structure's
// river and reach that carry its river station in the field set of its ordinal (odd `oddEven`:
// `secnostruc1`/`Secno_1`, even: `secnostruc2`/`Secno_2`). Statements are prepared once and
// reused for every structure.
class SectionFinder {
public:
    explicit SectionFinder(checkdb::Database& db);
    // `oddEven` of the structure's own `tmp` row; nullopt when the structure has no row.
    std::optional<std::int64_t> oddEven(const std::string& river, const std::string& reach, float rs);
    SectionStations find(const std::string& river, const std::string& reach, float rs,
                         std::optional<std::int64_t> oddEven);
    SectionStations find(const std::string& river, const std::string& reach, float rs) {
        return find(river, reach, rs, oddEven(river, reach, rs));
    }

private:
    checkdb::Statement oddEven_, odd_, even_;
};

}  // namespace hydrovet::extract
