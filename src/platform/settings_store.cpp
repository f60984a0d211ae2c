#include "platform/settings_store.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>

namespace hydrovet::platform {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A value as text. An INI value with unquoted commas reads back as a list; join it again.
std::string valueText(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

// Opens the settings of one application and enters the group of `section`.
std::unique_ptr<QSettings> openSection(const std::filesystem::path& iniFile, std::string_view application,
                                       std::string_view section) {
    std::unique_ptr<QSettings> s;
    if (iniFile.empty()) {
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("HYDROVET"),
                                        qs(application));
    } else {
        s = std::make_unique<QSettings>(QString::fromStdString(iniFile.string()), QSettings::IniFormat);
        s->beginGroup(qs(application));
    }
    s->beginGroup(qs(section));
    return s;
}

std::string memoryKey(std::string_view application, std::string_view section, std::string_view key) {
    std::string k(application);
    k += '\n';
    k += section;
    k += '\n';
    k += key;
    return k;
}

}  // namespace

std::optional<std::string> QtSettingsStore::read(std::string_view application, std::string_view section,
                                                 std::string_view key, std::string_view defaultValue) {
    try {
        auto s = openSection(iniFile_, application, section);
        if (s->status() != QSettings::NoError) return std::nullopt;
        const QString k = qs(key);
        if (!s->contains(k)) return std::string(defaultValue);
        return valueText(s->value(k));
    } catch (...) {
        return std::nullopt;
    }
}

bool QtSettingsStore::write(std::string_view application, std::string_view section, const SettingValues& values) {
    try {
        auto s = openSection(iniFile_, application, section);
        if (s->status() != QSettings::NoError || !s->isWritable()) return false;
        for (const auto& [key, value] : values) s->setValue(qs(key), qs(value));
        // The INI file is replaced as a whole when it is saved, so a failed save leaves the old one.
        s->sync();
        return s->status() == QSettings::NoError;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<QtSettingsStore> openUserSettings(const std::filesystem::path& iniFile) {
    if (!iniFile.empty()) return std::make_unique<QtSettingsStore>(iniFile);
    const char* dir = std::getenv(kSettingsDirVariable);
    if (dir != nullptr && *dir != '\0') return std::make_unique<QtSettingsStore>(std::filesystem::path(dir) / "HYDROVET.ini");
    return std::make_unique<QtSettingsStore>();
}

std::optional<std::string> MemorySettingsStore::read(std::string_view application, std::string_view section,
                                                     std::string_view key, std::string_view defaultValue) {
    if (failReads) return std::nullopt;
    auto found = value(application, section, key);
    return found ? *found : std::string(defaultValue);
}

bool MemorySettingsStore::write(std::string_view application, std::string_view section, const SettingValues& values) {
    if (failWrites) return false;
    for (const auto& [key, value] : values) set(application, section, key, value);
    return true;
}

std::optional<std::string> MemorySettingsStore::value(std::string_view application, std::string_view section,
                                                      std::string_view key) const {
    auto it = values_.find(memoryKey(application, section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::set(std::string_view application, std::string_view section, std::string_view key,
                              std::string_view value) {
    values_[memoryKey(application, section, key)] = std::string(value);
}

}  // namespace hydrovet::platform
