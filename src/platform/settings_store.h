// The per-user settings store: string values kept under an application name, a section and a
// key. The program keeps its own settings there (application "HYDROVET", section "HYDROVET").
// The desktop program and hydrovet-cli use the QSettings store; tests use the in-memory one.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hydrovet::platform {

using SettingValues = std::vector<std::pair<std::string, std::string>>;  // key, value

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value of a key, `defaultValue` when the key is absent, nullopt when the store cannot be read.
    virtual std::optional<std::string> read(std::string_view application, std::string_view section,
                                            std::string_view key, std::string_view defaultValue = {}) = 0;
    // Writes several keys of one section together: either every value is stored or, on failure,
    // none is (the store keeps what it held before). Returns false on failure.
    virtual bool write(std::string_view application, std::string_view section, const SettingValues& values) = 0;
    bool write(std::string_view application, std::string_view section, std::string_view key, std::string_view value) {
        return write(application, section, SettingValues{{std::string(key), std::string(value)}});
    }
};

// The store on QSettings. By default the per-user location of the platform: on Windows the
// registry key HKEY_CURRENT_USER\Software\HYDROVET\<application>, elsewhere the INI file
// <user config dir>/HYDROVET/<application>.conf; one group per section. Given a file, an INI file
// of our own holds every application as <application>/<section>/<key>.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore() = default;
    explicit QtSettingsStore(std::filesystem::path iniFile) : iniFile_(std::move(iniFile)) {}

    std::optional<std::string> read(std::string_view application, std::string_view section, std::string_view key,
                                    std::string_view defaultValue = {}) override;
    bool write(std::string_view application, std::string_view section, const SettingValues& values) override;
    using SettingsStore::write;

    // The INI file in use, empty for the platform's own location.
    const std::filesystem::path& iniFile() const { return iniFile_; }

private:
    std::filesystem::path iniFile_;
};

// The environment variable naming a directory for the program's settings files (tests, scripts):
// when set, the settings are the INI file <dir>/HYDROVET.ini instead of the per-user location.
inline constexpr const char* kSettingsDirVariable = "HYDROVET_SETTINGS_DIR";

// The settings store a front end uses: `iniFile` when not empty, else the INI file HYDROVET.ini in
// the directory of HYDROVET_SETTINGS_DIR when that is set, else the per-user location.
std::unique_ptr<QtSettingsStore> openUserSettings(const std::filesystem::path& iniFile = {});

// Settings held in memory, for tests. Reads and writes can be made to fail.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> read(std::string_view application, std::string_view section, std::string_view key,
                                    std::string_view defaultValue = {}) override;
    bool write(std::string_view application, std::string_view section, const SettingValues& values) override;
    using SettingsStore::write;

    // The stored value, or nullopt when the key is absent (no failure simulation).
    std::optional<std::string> value(std::string_view application, std::string_view section,
                                     std::string_view key) const;
    void set(std::string_view application, std::string_view section, std::string_view key, std::string_view value);

    bool failReads = false;
    bool failWrites = false;

private:
    std::map<std::string, std::string> values_;  // "application\nsection\nkey" -> value
};

}  // namespace hydrovet::platform
