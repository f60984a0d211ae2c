// Preparing HEC-RAS to write the detailed report this program reads, and starting HEC-RAS.
//
// HEC-RAS writes its report from options kept in its own saved settings. createReport puts the
// open project first in HEC-RAS's recent projects and has HEC-RAS open it on start-up, installs
// the profile output table titled HYDROVET as the first user-defined table, sets the report
// options and starts HEC-RAS; the reviewer then generates the report there and extracts again.
#pragma once

#include <string>

#include "state/working_state.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/ui.h"

namespace hydrovet::hecras {

// The user-defined profile output table, in HEC-RAS's own format: the title, the number 10, ten
// pairs of variable numbers and eleven trailing numbers.
inline constexpr const char* kHydrovetTableDefinition =
    "HYDROVET,10,48,2,29,2,18,1,148,2,38,2,139,2,161,2,140,2,39,2,5,2,0,0,1,1,1,1,1,1,0,0,0";

// The keystrokes that open HEC-RAS's File menu and choose Exit.
inline constexpr const char* kExitKeys = "%{F}{x}";

// Our own message when a program file exists but the system does not start it.
inline constexpr const char* kHecRasStartFailed = "The HECRAS program could not be started.";

struct HecRasContext {
    platform::Ui& ui;
    platform::HecRasSettings& settings;
    platform::Launcher& launcher;
};

// The name of HEC-RAS's settings: the program path cut before its first ".exe" (case-sensitive);
// "" when the path holds no ".exe".
std::string hecRasSettingsName(const std::string& programPath);

// Writes HEC-RAS's settings for the project and starts HEC-RAS. When HEC-RAS has no settings yet,
// starts it once so that it creates them (and, where the platform can, closes it again with the
// keystrokes of File, Exit). Returns 0 when HEC-RAS was started with its settings written (or
// started to create them), -1 after showing the message of a failure.
int configureHecRas(HecRasContext& context, const std::string& programPath, const std::string& settingsName,
                    const std::string& projectPath);

// Prepares HEC-RAS for the report of `projectPath` with the program of hecRasPath; refuses with
// "You need to setup HECRAS program path." when that names no file. 0 or -1 as configureHecRas.
int createReport(const app::WorkingState& state, HecRasContext& context, const std::string& projectPath);

// Starts HEC-RAS (hecRasPath) with normal focus and brings it to the front; "The HECRAS program
// file is missing." when there is no such file. The project path is not used. 0 when HEC-RAS
// started, -1 after a message.
int runHECRAS(const app::WorkingState& state, platform::Ui& ui, platform::Launcher& launcher,
              const std::string& projectPath);

}  // namespace hydrovet::hecras
