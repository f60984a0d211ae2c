// The geometry file reader, on a check database whose culvert rows it may update.
#include "extract/geometry_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrovet;
    fuzz::Workspace& w = fuzz::workspace();
    w.state.geometryFile = w.write("model.g01", data, size);
    w.state.facts.lateralStructures = {{"River", "Reach", 100.0f, -9999, "Lateral Weirs"}};
    extract::getGeometryData(w.state, w.ui);
    return 0;
}
