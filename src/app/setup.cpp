/*
 * Holds the checks behind the setup dialogs and the system-information button. loadSetup turns the
 * stored "No" marker into an empty field, and setupOk validates both fields before saving them
 * through the SettingsStore. The system-information part reads registry values through the
 * MachineRegistry interface, so a MemoryMachineRegistry can stand in during tests. It formats each
 * value with registryValueText and hands the program it finds to a Launcher.
 */
#include "app/setup.h"

#include <cstring>
#include <filesystem>

#include "app/project.h"
#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

bool fileExists(const std::string& path) {
    std::error_code ec;
    // An empty path, or one whose status cannot be read, counts as absent; directoryExists below
    // works the same way.
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

bool directoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

constexpr const char* kSystemInfoUnavailable = "System Information Is Unavailable At This Time";

}  // namespace

SetupFields loadSetup(WorkingState& state, platform::SettingsStore& settings) {
    readSettings(state, settings);
    SetupFields fields;
    // The stored marker "NO", in any letter case, means no value and shows as an empty field.
    if (!common::equalsNoCase(state.hecRasPath, "NO")) fields.hecRasPath = state.hecRasPath;
    if (!common::equalsNoCase(state.defaultDir, "NO")) fields.defaultDir = state.defaultDir;
    return fields;
}

void browseHecRasProgram(SetupFields& fields, platform::FileChooser& chooser) {
    fields.hecRasPath = chooser.chooseFile("HEC-RAS Program |ras.exe|", 1, "");
}

bool setupOk(WorkingState& state, platform::SettingsStore& settings, platform::Ui& ui, SetupFields& fields) {
    state.hecRasPath = "No";
    state.defaultDir = "No";
    // Both values stay "No" until both checks pass: a valid program path is not taken while the
    // directory is refused.
    if (!fields.hecRasPath.empty() && !fileExists(fields.hecRasPath)) {
        ui.message("Can not find HECRAS program you specified.", Icon::Critical);
        fields.hecRasPath.clear();
        return false;
    }
    if (!fields.defaultDir.empty() && !directoryExists(fields.defaultDir)) {
        ui.message("Can not find DEFAULT Directory you specified.", Icon::Critical);
        fields.defaultDir.clear();
        return false;
    }
    if (!fields.hecRasPath.empty()) state.hecRasPath = fields.hecRasPath;
    if (!fields.defaultDir.empty()) state.defaultDir = fields.defaultDir;
    // If this write fails, the state already holds the new values; only the saved settings keep
    // their old ones.
    if (!settings.write(kSettingsApplication, kSettingsSection,
                        {{"HECRAS", state.hecRasPath}, {"DefaultDir", state.defaultDir}})) {
        ui.message(kSettingsStoreError, Icon::Critical);
        return false;
    }
    return true;
}

std::string selectDirStart(const WorkingState& state) {
    return directoryExists(state.defaultDir) ? state.defaultDir : std::string();
}

void selectDirOk(const std::string& selected, SetupFields& fields) {
    if (directoryExists(selected)) fields.defaultDir = selected;
}

std::string registryValueText(const RegistryValue& value) {
    if (const auto* number = std::get_if<std::uint32_t>(&value)) {
        static const char digits[] = "0123456789ABCDEF";
        std::uint32_t v = *number;
        std::string hex;
        // Digits come out lowest first, and each one is put in front of the others. For 31: 31 %
        // 16 = 15 gives F, then 31 / 16 = 1 gives 1, so the result is "&h1F". The do-while makes 0
        // come out as "&h0".
        do {
            hex.insert(hex.begin(), digits[v % 16]);
            v /= 16;
        } while (v != 0);
        return "&h" + hex;
    }
    std::string text = std::get<std::string>(value);
    if (text.size() > 1024) text.resize(1024);
    // Only one trailing NUL is dropped, and only after the cut to 1024 bytes.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

#ifdef _WIN32
std::optional<std::string> SystemMachineRegistry::readValue(std::string_view key, std::string_view valueName) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[1024];
    // size goes in as the buffer's capacity and comes back as the number of bytes written. A value
    // larger than the buffer makes the query fail, and that reads as nullopt.
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(handle, std::string(valueName).c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(buffer), &size);
    // The key is closed before rc is looked at, so no return path leaves it open.
    RegCloseKey(handle);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    // Only a 4-byte DWORD takes the number form; every other type, text or binary, is returned as
    // its raw bytes.
    if (type == REG_DWORD && size == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, buffer, 4);
        return registryValueText(number);
    }
    return registryValueText(std::string(buffer, size));
}
#else
std::optional<std::string> SystemMachineRegistry::readValue(std::string_view, std::string_view) { return std::nullopt; }
#endif

std::optional<std::string> systemInfoProgram(MachineRegistry& registry) {
    // A non-empty PATH is returned without checking that the file exists; only the folder-based
    // fallback is checked. An empty PATH falls through to that fallback.
    if (auto path = registry.readValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"); path && !path->empty())
        return path;
    if (auto dir = registry.readValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
        const std::string program = *dir + "\\MSINFO32.EXE";
        if (fileExists(program)) return program;
    }
    return std::nullopt;
}

bool startSystemInfo(MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui) {
    const auto program = systemInfoProgram(registry);
    if (program && launcher.start(*program)) return true;
    ui.message(kSystemInfoUnavailable, Icon::Information);
    return false;
}

}  // namespace hydrovet::app
