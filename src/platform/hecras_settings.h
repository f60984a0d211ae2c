// HEC-RAS's own saved settings: string values by settings name, section and key. HEC-RAS keeps
// them on Windows in the registry under
//   HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<settings name>\<section>
// with one value per key. Elsewhere there is no registry: the same tree lives in an INI file of
// ours (group <settings name>, then <section>, then <key>), whose location is a setting.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace hydrovet::platform {

class HecRasSettings {
public:
    virtual ~HecRasSettings() = default;
    // The sections of the settings `name`, in the store's order; nullopt when the settings key cannot
    // be opened for reading: it does not exist (HEC-RAS never saved settings under that name), it holds
    // nothing, or the store cannot be read.
    virtual std::optional<std::vector<std::string>> listSections(std::string_view name) = 0;
    // Every key of a section with its value, in the store's order; empty for a missing section,
    // nullopt when the store cannot be read.
    virtual std::optional<SettingValues> readSection(std::string_view name, std::string_view section) = 0;
    // One value; `defaultValue` when the key is absent or cannot be read.
    virtual std::string read(std::string_view name, std::string_view section, std::string_view key,
                             std::string_view defaultValue) = 0;
    // Writes a value, creating the section and key as needed. False on failure.
    virtual bool write(std::string_view name, std::string_view section, std::string_view key,
                       std::string_view value) = 0;
    // Deletes a value; deleting an absent key succeeds. False on failure.
    virtual bool deleteKey(std::string_view name, std::string_view section, std::string_view key) = 0;
    // Deletes a section with its keys; deleting an absent section succeeds. False on failure.
    virtual bool deleteSection(std::string_view name, std::string_view section) = 0;
    // True when HEC-RAS itself keeps these settings (the Windows registry), so that settings it never
    // saved come only from a first start of HEC-RAS; false for a file of ours, where writing the
    // values creates them.
    virtual bool createdByHecRas() const = 0;
};

// On QSettings: the Windows registry key above, or an INI file.
class QtHecRasSettings : public HecRasSettings {
public:
    // The registry on Windows. Elsewhere the default INI file (defaultHecRasSettingsFile()).
    QtHecRasSettings();
    explicit QtHecRasSettings(std::filesystem::path iniFile) : iniFile_(std::move(iniFile)) {}

    std::optional<std::vector<std::string>> listSections(std::string_view name) override;
    std::optional<SettingValues> readSection(std::string_view name, std::string_view section) override;
    std::string read(std::string_view name, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override;
    bool write(std::string_view name, std::string_view section, std::string_view key, std::string_view value) override;
    bool deleteKey(std::string_view name, std::string_view section, std::string_view key) override;
    bool deleteSection(std::string_view name, std::string_view section) override;
    bool createdByHecRas() const override { return iniFile_.empty(); }

    // The INI file in use; empty when the settings are the Windows registry.
    const std::filesystem::path& iniFile() const { return iniFile_; }

private:
    std::filesystem::path iniFile_;
};

// The key of the program's own settings (application "HYDROVET", section "HYDROVET") that names the
// INI file of HEC-RAS's settings on a platform without a registry.
inline constexpr const char* kHecRasSettingsKey = "HecRasSettings";

// The INI file used when nothing names one: hecras-settings.ini in the directory of
// HYDROVET_SETTINGS_DIR when that is set, else in <user config dir>/HYDROVET/.
std::filesystem::path defaultHecRasSettingsFile();

// HEC-RAS's settings for a front end: `iniFile` when not empty; else the registry on Windows;
// elsewhere the file named by the key "HecRasSettings" of our own settings (unless empty or "no"),
// else defaultHecRasSettingsFile().
std::unique_ptr<QtHecRasSettings> openHecRasSettings(SettingsStore& ownSettings,
                                                     const std::filesystem::path& iniFile = {});

// HEC-RAS settings held in memory, for tests. Names of settings, sections and keys compare without
// regard to case, as registry names do; sections and keys keep their order of creation. Every
// change is written to `journal` ("write Section/Key=Value", "delete Section/Key",
// "delete Section"), and failures can be arranged.
class MemoryHecRasSettings : public HecRasSettings {
public:
    std::optional<std::vector<std::string>> listSections(std::string_view name) override;
    std::optional<SettingValues> readSection(std::string_view name, std::string_view section) override;
    std::string read(std::string_view name, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override;
    bool write(std::string_view name, std::string_view section, std::string_view key, std::string_view value) override;
    bool deleteKey(std::string_view name, std::string_view section, std::string_view key) override;
    bool deleteSection(std::string_view name, std::string_view section) override;
    bool createdByHecRas() const override { return registry; }

    // Direct access without failures or journal.
    void set(std::string_view name, std::string_view section, std::string_view key, std::string_view value);
    std::optional<std::string> value(std::string_view name, std::string_view section, std::string_view key) const;
    // The keys of a section in order (empty when absent).
    std::vector<std::string> keys(std::string_view name, std::string_view section) const;
    bool hasSettings(std::string_view name) const;

    bool registry = true;  // behave as the Windows registry (see createdByHecRas)
    bool failReads = false;
    int writesBeforeFailure = -1;  // number of changes that succeed before every later one fails; -1 never
    std::vector<std::string> journal;

private:
    struct Section {
        std::string name;
        SettingValues values;
    };
    struct Settings {
        std::string name;
        std::vector<Section> sections;
    };
    Settings* find(std::string_view name);
    const Settings* find(std::string_view name) const;
    static Section* findSection(Settings& settings, std::string_view section);
    static const Section* findSection(const Settings& settings, std::string_view section);
    bool change();  // false when the arranged failure applies
    std::vector<Settings> settings_;
};

}  // namespace hydrovet::platform
