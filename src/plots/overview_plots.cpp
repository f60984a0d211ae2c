/*
 * Writes a run's map and its channel profiles as SVG and PNG files. writeOverviewPlots gathers the
 * findings of every check result into one list. It opens the check database once to place the
 * finding sites and to read the map and the profiles, then paints each of them in both formats.
 * Errors from the findings code and the database are rethrown as PlotError, so callers catch one
 * exception type.
 */
#include "plots/overview_plots.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

#include <set>

#include "findings/findings_export.h"
#include "plots/channel_profile.h"
#include "plots/finding_sites.h"
#include "plots/map_painter.h"
#include "plots/map_plot.h"
#include "plots/plot_painter.h"
#include "plots/profile_painter.h"

namespace hydrovet::plots {

namespace {

// Rethrows the atomic writer's FindingsError as PlotError and keeps its message, so that every
// failure of this file reaches the caller as a PlotError.
void saveText(const std::string& text, const std::filesystem::path& path) {
    try {
        findings::writeFileAtomically(path, QByteArray::fromStdString(text), "the plot");
    } catch (const findings::FindingsError& e) {
        throw PlotError(e.what());
    }
}

}  // namespace

std::vector<std::filesystem::path> writeOverviewPlots(const app::WorkingState& state,
                                                      const std::vector<checks::CheckResult>& results,
                                                      const std::filesystem::path& directory) {
    const QString dir = QString::fromStdString(directory.string());
    if (!QDir().mkpath(dir)) throw PlotError("Cannot create the plot directory " + directory.string() + ".");
    std::vector<checks::Finding> all;
    for (const auto& r : results) all.insert(all.end(), r.findings.begin(), r.findings.end());
    MapData map;
    std::vector<ChannelProfile> profiles;
    try {
        const findings::LevelTable levels = findings::LevelTable::forApplication(state.appDir);
        auto db = checkdb::Database::open(state.checkDatabasePath());
        std::vector<FindingSite> sites = findingSites(all, levels);
        // Each site's location is replaced by its plotted location from the database before
        // readMap places the sites, so the sites are placed by the locations the plots use.
        for (FindingSite& site : sites) site.location = plottedLocation(db, site.location);
        map = readMap(db, state, std::move(sites));
        profiles = readChannelProfiles(db, state, all, levels);
    } catch (const findings::FindingsError& e) {
        throw PlotError(e.what());
    } catch (const checkdb::DbError& e) {
        throw PlotError(std::string("Cannot read the map and profiles from the check database: ") + e.what());
    }
    std::vector<std::filesystem::path> written;
    constexpr int kWidth = 1400;
    // Only the PNG needs a height. It is derived from the map and the fixed width by mapHeightFor,
    // while the SVG is given the width alone.
    const int mapHeight = mapHeightFor(map, kWidth);
    saveText(mapSvg(map, all, "map", kWidth, {}), directory / "map.svg");
    written.push_back(directory / "map.svg");
    savePng(paintMap(map, all, kWidth, mapHeight), directory / "map.png");
    written.push_back(directory / "map.png");
    std::set<std::string> names;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const std::string base = profileBaseName(profiles[i]);
        std::string name = base;
        // Names are compared case-folded. A second "Profile-A-B" folds to the stored
        // "profile-a-b", so it becomes "Profile-A-B-2"; a third becomes "-3".
        for (int n = 2; names.count(QString::fromStdString(name).toCaseFolded().toStdString()) != 0; ++n)
            name = base + "-" + std::to_string(n);
        names.insert(QString::fromStdString(name).toCaseFolded().toStdString());
        saveText(profileSvg(profiles[i], "profile", kWidth, 640, {}), directory / (name + ".svg"));
        written.push_back(directory / (name + ".svg"));
        savePng(paintProfile(profiles[i], kWidth, 640), directory / (name + ".png"));
        written.push_back(directory / (name + ".png"));
    }
    return written;
}

}  // namespace hydrovet::plots
