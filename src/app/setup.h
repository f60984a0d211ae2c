// The rules behind the setup dialog ("HEC-RAS Program Setup"), the directory dialog ("Setup
// Default Directory") and the "&System Info..." button of the About dialog. The dialogs gather
// input; these procedures check and save it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "state/working_state.h"
#include "platform/file_chooser.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"

namespace hydrovet::app {

// The two fields of the setup dialog: the HEC-RAS program path and the default project directory.
struct SetupFields {
    std::string hecRasPath;  // "HECRAS:"
    std::string defaultDir;  // "Default Dir:"
};

// The setup dialog's load: reads the settings again and shows hecRasPath and defaultDir, each
// unless it is "no" in any case.
SetupFields loadSetup(WorkingState& state, platform::SettingsStore& settings);

// The first "Browser" button: a file dialog with the filter "HEC-RAS Program |ras.exe|"; the
// choice, or "" when cancelled, replaces the HEC-RAS field.
void browseHecRasProgram(SetupFields& fields, platform::FileChooser& chooser);

// The setup dialog's "OK": hecRasPath and defaultDir become "No"; a HEC-RAS path that names no
// file, then a directory that names no directory, is refused with its message, its field is
// emptied, both values stay "No" and the dialog stays open (false). Otherwise the values are set,
// saved under "HECRAS" and "DefaultDir", and the function returns true (the dialog closes).
bool setupOk(WorkingState& state, platform::SettingsStore& settings, platform::Ui& ui, SetupFields& fields);

// The directory the directory dialog starts in: defaultDir when it is an existing directory,
// else "" (the current directory).
std::string selectDirStart(const WorkingState& state);

// The directory dialog's "OK": a selected path that names an existing directory goes into the
// setup dialog's directory field. Nothing is saved here.
void selectDirOk(const std::string& selected, SetupFields& fields);

// ---- system information ----

// A registry value as read: text, or a 4-byte number.
using RegistryValue = std::variant<std::string, std::uint32_t>;

// A value as the registry value reader returns it: text as it is (at most 1024 bytes, a trailing
// NUL dropped), a 4-byte number as "&h" and its hexadecimal digits ("&h1F").
std::string registryValueText(const RegistryValue& value);

// Values under the local-machine hive of the registry.
class MachineRegistry {
public:
    virtual ~MachineRegistry() = default;
    // The value `valueName` of `key`, or nullopt when the key or the value cannot be read.
    virtual std::optional<std::string> readValue(std::string_view key, std::string_view valueName) = 0;
};

// The Windows registry; on other platforms there is none and every read gives nullopt.
class SystemMachineRegistry : public MachineRegistry {
public:
    std::optional<std::string> readValue(std::string_view key, std::string_view valueName) override;
};

// Registry values held in memory, for tests; keys "KEY|VALUE NAME".
class MemoryMachineRegistry : public MachineRegistry {
public:
    std::optional<std::string> readValue(std::string_view key, std::string_view valueName) override {
        auto it = values.find(std::string(key) + "|" + std::string(valueName));
        if (it == values.end()) return std::nullopt;
        return registryValueText(it->second);
    }
    std::map<std::string, RegistryValue> values;
};

// The system information viewer: the value "PATH" of SOFTWARE\Microsoft\Shared Tools\MSINFO, else
// the value "MSINFO" of SOFTWARE\Microsoft\Shared Tools Location followed by "\MSINFO32.EXE" when
// that file exists; nullopt when neither gives a program.
std::optional<std::string> systemInfoProgram(MachineRegistry& registry);

// "&System Info...": starts the viewer; when there is none or it does not start, the information
// box "System Information Is Unavailable At This Time". True when it started.
bool startSystemInfo(MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui);

}  // namespace hydrovet::app
