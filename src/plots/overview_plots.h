// The map and the channel profiles of a run as files: what hydrovet-cli --plots writes besides the
// section plots.
#pragma once

#include <filesystem>
#include <vector>

#include "checks/report_writer.h"
#include "state/working_state.h"

namespace hydrovet::plots {

// Writes the map (map.svg, map.png) and one channel profile per reach (profile-RIVER-REACH.svg and
// .png, named by profileBaseName; a second reach of the same file name gets "-2") of a run into
// `directory` (created when missing), each file whole or not at all, and returns the files written.
// Reads the check database, the geometry file and the levels file of state.appDir. Throws
// PlotError (plot_painter.h) with the reviewer's message.
std::vector<std::filesystem::path> writeOverviewPlots(const app::WorkingState& state,
                                                      const std::vector<checks::CheckResult>& results,
                                                      const std::filesystem::path& directory);

}  // namespace hydrovet::plots
