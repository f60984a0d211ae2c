#include "extract/pipeline.h"

#include "extract/derive/abutment.h"
#include "extract/derive/bank_slope.h"
#include "extract/derive/check_tables.h"
#include "extract/derive/ineff_groups.h"
#include "extract/derive/post_process.h"
#include "extract/derive/struc_order.h"
#include "extract/derive/type_flow.h"
#include "extract/geometry_match.h"
#include "extract/geometry_reader.h"
#include "checkdb/maintenance.h"
#include "extract/progress.h"
#include "extract/report/old_report_reader.h"
#include "hecras/version.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace hydrovet::extract {

using platform::Icon;

namespace {

constexpr int kBarMaximum = 250;
constexpr int kBarMinimum = 0;

// A step that reports its own failure and stops the extraction without the summary message.
struct StopQuietly {};
// A step whose failure the driver reports as its own ("ERROR: dataExtract").
struct DriverFailure {};

// Shows a step: the bar's value, the step label, pending events.
class Run {
public:
    explicit Run(platform::Ui& ui) : ui_(ui) {}

    // Stops the extraction here when the reviewer asked for it.
    void show(int value, std::string_view label)
    {
        stopIfCancelled(ui_);
        label_ = std::string(label);
        ui_.progress(value, label_);
        ui_.processEvents();
    }
    const std::string& label() const { return label_; }

private:
    platform::Ui& ui_;
    std::string label_;
};

// A copy of the check database as it was before the extraction, kept beside it while the
// extraction runs, so that a cancelled extraction can put it back. Removed when the extraction
// ends.
class DatabaseSnapshot {
public:
    explicit DatabaseSnapshot(std::filesystem::path database)
        : database_(std::move(database)), copy_(database_.string() + ".before-extraction")
    {
        std::error_code ec;
        taken_ = std::filesystem::copy_file(database_, copy_, std::filesystem::copy_options::overwrite_existing, ec)
                 && !ec;
    }
    DatabaseSnapshot(const DatabaseSnapshot&) = delete;
    DatabaseSnapshot& operator=(const DatabaseSnapshot&) = delete;
    ~DatabaseSnapshot()
    {
        std::error_code ec;
        std::filesystem::remove(copy_, ec);
    }

    // Puts the copy back (every connection of the extraction is closed by then). Without a copy
    // the extracted tables are emptied, so that no half-filled table is left.
    void restore()
    {
        std::error_code ec;
        if (taken_) {
            std::filesystem::rename(copy_, database_, ec);
            if (!ec)
                return;
        }
        checkdb::clearTables(database_);
    }

private:
    std::filesystem::path database_;
    std::filesystem::path copy_;
    bool taken_ = false;
};

// The steps after the reader; false when a tested step failed.
bool deriveTables(app::WorkingState& state, platform::Ui& ui, Run& run)
{
    run.show(110, "Create Structure Order");
    if (createStrucOrder(state, ui) != 0)
        return false;
    run.show(150, "Create XS table");
    if (getGeometryData(state, ui) != 0)
        return false;
    compareGeometryWithReport(state, ui);  // tells the reviewer, never stops the extraction
    run.show(160, "Combine Bridge Ground/Road Data");
    if (computeAbutment(state, ui) != 0)
        return false;
    run.show(180, "Post Process");
    if (postprocess(state, ui) != 0)
        return false;
    run.show(210, "Compute Bank Station Slope");
    if (computeBankStaSlope(state, ui) != 0)
        return false;
    run.show(220, "Create Floodway Table");
    if (computeMinSta(state, ui) != 0)
        throw DriverFailure{};
    createFWtable(state, ui);  // its failure is shown but does not stop the extraction
    if (CreatXSTable(state, ui) != 0)
        return false;
    run.show(240, "Compute Type Flow");
    if (computeTypeFlow(state, ui))
        return false;
    if (computeBrCcCe(state, ui) != 0)
        return false;
    computeIneffSta(state, ui);  // not tested
    if (computeStrucGroup(state, ui) != 0)
        return false;
    return true;
}

}  // namespace

void clearProfileChoice(app::WorkingState& state)
{
    state.naturalProfile = 0;
    state.floodwayProfile = 0;
    state.naturalProfileName.clear();
    state.floodwayProfileName.clear();
    state.selectedProfiles.fill(0);
    state.selectedProfileNames.fill(std::string());
    state.multipleProfileMode = false;
    state.profileSelectionDone = false;
}

void dataExtract(app::WorkingState& state, platform::Ui& ui)
{
    const app::WorkingState before = state;
    DatabaseSnapshot snapshot(state.checkDatabasePath());
    state.extractionCancelled = false;
    state.extractionFailed = true;
    state.workStage = 1;
    clearProfileChoice(state);
    ui.setBusy(true);
    Run run(ui);
    try {
        run.show(5, "Get Report Data");
        const std::string reportPath = state.currentReportFile;
        const std::string version = hecras::getHecRasVersion(state, reportPath);
        std::string failureText;
        const int read = readReportOfVersion(state, ui, version, reportPath, &failureText);
        if (read != 0) {
            if (!failureText.empty())
                ui.message("ERROR: " + failureText, Icon::None);
            throw StopQuietly{};
        }
        if (computeMinSta(state, ui) != 0)
            throw DriverFailure{};

        if (deriveTables(state, ui, run)) {
            ui.progress(kBarMaximum, run.label());
            ui.progress(kBarMinimum, run.label());
            state.extractionFailed = false;
        } else {
            ui.message(kExtractionFailedMessage, Icon::None);
        }
    } catch (const StopQuietly&) {
    } catch (const ExtractionCancelled&) {
        // Every connection of the steps is closed by now: the database can be put back.
        snapshot.restore();
        state = before;
        state.extractionCancelled = true;
    } catch (...) {
        ui.message(kDataExtractFailedMessage, Icon::None);
    }
    ui.setBusy(false);
}

}  // namespace hydrovet::extract
