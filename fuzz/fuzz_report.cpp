// The report readers: the first byte of the input chooses the layout (even: HEC-RAS 3.1 and
// later, odd: the older layout), the rest is the report.
#include "extract/report/old_report_reader.h"
#include "extract/report/report_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrovet;
    if (size == 0) return 0;
    fuzz::Workspace& w = fuzz::workspace();
    const std::string path = w.write("model.rep", data + 1, size - 1);
    w.state.planFile.clear();
    std::string failure;
    if (data[0] % 2 == 0)
        extract::getReportData(w.state, w.ui, path, &failure);
    else
        extract::getOldReportData(w.state, w.ui, path, &failure);
    return 0;
}
