/*
 * Keeps HEC-RAS's saved settings behind one interface in two ways. QtHecRasSettings goes through
 * QSettings: the Windows registry when no INI file is given, otherwise an INI file where each
 * settings name is a group. MemoryHecRasSettings holds them in lists. Each Qt call opens a fresh
 * QSettings positioned at the name. A change is synced at once and succeeds only when the status
 * shows no error, and any exception counts as a failure. The memory store matches names, sections
 * and keys without regard to case, and journals each accepted change.
 */
#include "platform/hecras_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>

#include "common/text.h"

namespace hydrovet::platform {

namespace {

// The explicit size lets a string_view that is not NUL-terminated convert correctly.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string valueText(const QVariant& v) {
    // In an INI file QSettings reads a value holding commas back as a string list; joining with
    // commas gives the comma-separated text again.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

// The settings of `name`, positioned at their root.
std::unique_ptr<QSettings> openSettings(const std::filesystem::path& iniFile, std::string_view name) {
    // An empty path selects the registry, whose key is rooted at the name itself. In the INI file
    // the name is a group, so beginGroup positions it.
    if (iniFile.empty()) {
        return std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + qs(name),
            QSettings::NativeFormat);
    }
    auto s = std::make_unique<QSettings>(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
    s->beginGroup(qs(name));
    return s;
}

bool saved(QSettings& s) {
    // sync writes pending changes out, and status() reports whether that failed.
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace

QtHecRasSettings::QtHecRasSettings() {
#ifndef _WIN32
    // On Windows iniFile_ stays empty, so this constructor uses the registry there.
    iniFile_ = defaultHecRasSettingsFile();
#endif
}

std::optional<std::vector<std::string>> QtHecRasSettings::listSections(std::string_view name) {
    try {
        auto s = openSettings(iniFile_, name);
        if (s->status() != QSettings::NoError) return std::nullopt;
        const QStringList groups = s->childGroups();
        // A name with neither sections nor keys is reported as absent, the same as one that cannot
        // be read; configureHecRas takes that as settings that do not exist yet.
        if (groups.isEmpty() && s->childKeys().isEmpty()) return std::nullopt;
        std::vector<std::string> out;
        for (const QString& g : groups) out.push_back(g.toStdString());
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<SettingValues> QtHecRasSettings::readSection(std::string_view name, std::string_view section) {
    try {
        auto s = openSettings(iniFile_, name);
        if (s->status() != QSettings::NoError) return std::nullopt;
        s->beginGroup(qs(section));
        SettingValues out;
        // Only the keys directly in the section are listed, each with its value as text.
        for (const QString& k : s->childKeys()) out.emplace_back(k.toStdString(), valueText(s->value(k)));
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

std::string QtHecRasSettings::read(std::string_view name, std::string_view section, std::string_view key,
                                   std::string_view defaultValue) {
    try {
        auto s = openSettings(iniFile_, name);
        if (s->status() != QSettings::NoError) return std::string(defaultValue);
        s->beginGroup(qs(section));
        // A missing key gives the default, so the caller cannot tell it from a read failure.
        if (!s->contains(qs(key))) return std::string(defaultValue);
        return valueText(s->value(qs(key)));
    } catch (...) {
        return std::string(defaultValue);
    }
}

bool QtHecRasSettings::write(std::string_view name, std::string_view section, std::string_view key,
                             std::string_view value) {
    try {
        auto s = openSettings(iniFile_, name);
        // A store that cannot be written is refused before anything changes.
        if (s->status() != QSettings::NoError || !s->isWritable()) return false;
        s->beginGroup(qs(section));
        s->setValue(qs(key), qs(value));
        return saved(*s);
    } catch (...) {
        return false;
    }
}

bool QtHecRasSettings::deleteKey(std::string_view name, std::string_view section, std::string_view key) {
    try {
        auto s = openSettings(iniFile_, name);
        if (s->status() != QSettings::NoError || !s->isWritable()) return false;
        s->beginGroup(qs(section));
        s->remove(qs(key));
        return saved(*s);
    } catch (...) {
        return false;
    }
}

bool QtHecRasSettings::deleteSection(std::string_view name, std::string_view section) {
    try {
        auto s = openSettings(iniFile_, name);
        if (s->status() != QSettings::NoError || !s->isWritable()) return false;
        // Removing the section's name as a key of the settings group drops the section with all
        // its keys.
        s->remove(qs(section));
        return saved(*s);
    } catch (...) {
        return false;
    }
}

std::filesystem::path defaultHecRasSettingsFile() {
    // A non-empty environment variable names the directory. Otherwise the file sits in a HYDROVET
    // folder under the user's generic config location.
    const char* dir = std::getenv(kSettingsDirVariable);
    if (dir != nullptr && *dir != '\0') return std::filesystem::path(dir) / "hecras-settings.ini";
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(config.toStdString()) / "HYDROVET" / "hecras-settings.ini";
}

std::unique_ptr<QtHecRasSettings> openHecRasSettings(SettingsStore& ownSettings, const std::filesystem::path& iniFile) {
    // An explicit file wins on every platform.
    if (!iniFile.empty()) return std::make_unique<QtHecRasSettings>(iniFile);
#ifdef _WIN32
    (void)ownSettings;
    return std::make_unique<QtHecRasSettings>();
#else
    // Off Windows, the program's own settings may name the file. An empty value, or "no" in any
    // case, falls back to the default file.
    const std::string named = common::trim(ownSettings.read("HYDROVET", "HYDROVET", kHecRasSettingsKey).value_or(""));
    if (!named.empty() && !common::equalsNoCase(named, "no")) return std::make_unique<QtHecRasSettings>(named);
    return std::make_unique<QtHecRasSettings>(defaultHecRasSettingsFile());
#endif
}

// ---- in memory ----

MemoryHecRasSettings::Settings* MemoryHecRasSettings::find(std::string_view name) {
    // The first name that matches without regard to case is taken.
    for (auto& s : settings_)
        if (common::equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

const MemoryHecRasSettings::Settings* MemoryHecRasSettings::find(std::string_view name) const {
    for (const auto& s : settings_)
        if (common::equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

MemoryHecRasSettings::Section* MemoryHecRasSettings::findSection(Settings& settings, std::string_view section) {
    for (auto& s : settings.sections)
        if (common::equalsNoCase(s.name, section)) return &s;
    return nullptr;
}

const MemoryHecRasSettings::Section* MemoryHecRasSettings::findSection(const Settings& settings,
                                                                       std::string_view section) {
    for (const auto& s : settings.sections)
        if (common::equalsNoCase(s.name, section)) return &s;
    return nullptr;
}

// A negative writesBeforeFailure never fails and zero always fails. A positive count lets that
// many changes through: with 2, the third change fails.
bool MemoryHecRasSettings::change() {
    if (writesBeforeFailure < 0) return true;
    if (writesBeforeFailure == 0) return false;
    --writesBeforeFailure;
    return true;
}

std::optional<std::vector<std::string>> MemoryHecRasSettings::listSections(std::string_view name) {
    // failReads makes every read fail, as an unreadable store would.
    if (failReads) return std::nullopt;
    const Settings* s = find(name);
    // A name without sections counts as absent, matching the Qt store's treatment of empty
    // settings.
    if (s == nullptr || s->sections.empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& section : s->sections) out.push_back(section.name);
    return out;
}

std::optional<SettingValues> MemoryHecRasSettings::readSection(std::string_view name, std::string_view section) {
    if (failReads) return std::nullopt;
    const Settings* s = find(name);
    // A missing name or section reads as an empty list, not as a failure.
    if (s == nullptr) return SettingValues{};
    const Section* sec = findSection(*s, section);
    return sec == nullptr ? SettingValues{} : sec->values;
}

std::string MemoryHecRasSettings::read(std::string_view name, std::string_view section, std::string_view key,
                                       std::string_view defaultValue) {
    if (failReads) return std::string(defaultValue);
    return value(name, section, key).value_or(std::string(defaultValue));
}

bool MemoryHecRasSettings::write(std::string_view name, std::string_view section, std::string_view key,
                                 std::string_view value) {
    // A refused change leaves both the values and the journal untouched.
    if (!change()) return false;
    set(name, section, key, value);
    journal.push_back("write " + std::string(section) + "/" + std::string(key) + "=" + std::string(value));
    return true;
}

bool MemoryHecRasSettings::deleteKey(std::string_view name, std::string_view section, std::string_view key) {
    if (!change()) return false;
    // Deleting from a missing name or section still succeeds and is journalled.
    if (Settings* s = find(name)) {
        if (Section* sec = findSection(*s, section)) {
            std::erase_if(sec->values, [&](const auto& kv) { return common::equalsNoCase(kv.first, key); });
        }
    }
    journal.push_back("delete " + std::string(section) + "/" + std::string(key));
    return true;
}

bool MemoryHecRasSettings::deleteSection(std::string_view name, std::string_view section) {
    if (!change()) return false;
    if (Settings* s = find(name)) {
        std::erase_if(s->sections, [&](const Section& sec) { return common::equalsNoCase(sec.name, section); });
    }
    journal.push_back("delete " + std::string(section));
    return true;
}

// Creates the name and the section when needed. A key that matches without regard to case has its
// value replaced in place, keeping its position and spelling; otherwise the pair is appended.
void MemoryHecRasSettings::set(std::string_view name, std::string_view section, std::string_view key,
                               std::string_view value) {
    Settings* s = find(name);
    if (s == nullptr) {
        settings_.push_back({std::string(name), {}});
        s = &settings_.back();
    }
    Section* sec = findSection(*s, section);
    if (sec == nullptr) {
        s->sections.push_back({std::string(section), {}});
        sec = &s->sections.back();
    }
    for (auto& [k, v] : sec->values) {
        if (common::equalsNoCase(k, key)) {
            v = std::string(value);
            return;
        }
    }
    sec->values.emplace_back(std::string(key), std::string(value));
}

// Unlike read, this ignores failReads, so the stored values can always be inspected.
std::optional<std::string> MemoryHecRasSettings::value(std::string_view name, std::string_view section,
                                                       std::string_view key) const {
    const Settings* s = find(name);
    if (s == nullptr) return std::nullopt;
    const Section* sec = findSection(*s, section);
    if (sec == nullptr) return std::nullopt;
    for (const auto& [k, v] : sec->values)
        if (common::equalsNoCase(k, key)) return v;
    return std::nullopt;
}

// Keys come in the order they were first written.
std::vector<std::string> MemoryHecRasSettings::keys(std::string_view name, std::string_view section) const {
    std::vector<std::string> out;
    const Settings* s = find(name);
    if (s == nullptr) return out;
    const Section* sec = findSection(*s, section);
    if (sec == nullptr) return out;
    for (const auto& kv : sec->values) out.push_back(kv.first);
    return out;
}

// True even for a name whose sections were all deleted, where listSections reports none.
bool MemoryHecRasSettings::hasSettings(std::string_view name) const { return find(name) != nullptr; }

}  // namespace hydrovet::platform
