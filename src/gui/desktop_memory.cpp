/*
 * Reads and writes the desktop program's remembered state through a settings store that may be
 * absent, in which case reads yield defaults and writes do nothing. Panel state lives in one fixed
 * section. Each project gets a section named from a hash of its path, and every write to that
 * section also stores the path, so a read can reject a section whose stored path differs. Values
 * are strings: splitter states travel as base64, and an empty stored value reads as absent.
 */
#include "gui/desktop_memory.h"

#include <QCryptographicHash>

#include "common/numbers.h"
#include "platform/settings_store.h"
#include "selection/surcharge_rules.h"

namespace hydrovet::gui {

namespace {

constexpr const char* kFindings = "Findings";

// An absent value gives an empty byte array.
QByteArray fromBase64(const std::optional<std::string>& text) {
    return text ? QByteArray::fromBase64(QByteArray::fromStdString(*text)) : QByteArray();
}

std::string base64(const QByteArray& bytes) { return bytes.toBase64().toStdString(); }

}  // namespace

// Absent and empty values both come back as nullopt, so writing "" clears a key.
std::optional<std::string> DesktopMemory::read(const std::string& section, const char* key) const {
    if (!settings_) return std::nullopt;
    auto value = settings_->read(kApplication, section, key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

void DesktopMemory::write(const std::string& section, const char* key, const std::string& value) {
    if (settings_) settings_->write(kApplication, section, key, value);
}

PanelMemory DesktopMemory::panel() const {
    PanelMemory m;
    // Without a stored column sortColumn keeps -1; any SortOrder other than "descending" means
    // ascending.
    if (const auto column = read(kFindings, "SortColumn")) m.sortColumn = QString::fromStdString(*column).toInt();
    m.descending = read(kFindings, "SortOrder").value_or("") == "descending";
    m.family = QString::fromStdString(read(kFindings, "Family").value_or(""));
    m.code = QString::fromStdString(read(kFindings, "Code").value_or(""));
    m.reportSplitter = fromBase64(read(kFindings, "ReportSplitter"));
    m.findingsSplitter = fromBase64(read(kFindings, "FindingsSplitter"));
    return m;
}

void DesktopMemory::keepPanel(const PanelMemory& m) {
    if (!settings_) return;
    // All six keys go in one write, empty family and code filters included.
    settings_->write(kApplication, kFindings,
                     platform::SettingValues{{"SortColumn", std::to_string(m.sortColumn)},
                                             {"SortOrder", m.descending ? "descending" : "ascending"},
                                             {"Family", m.family.toStdString()},
                                             {"Code", m.code.toStdString()},
                                             {"ReportSplitter", base64(m.reportSplitter)},
                                             {"FindingsSplitter", base64(m.findingsSplitter)}});
}

std::string DesktopMemory::projectSection(const std::string& projectFile) {
    // The 40-digit hexadecimal SHA-1 digest is cut to its first 16 digits, so the section name has
    // the same length for every path.
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(projectFile), QCryptographicHash::Sha1);
    return "Project " + hash.toHex().left(16).toStdString();
}

ProjectMemory DesktopMemory::project(const std::string& projectFile) const {
    ProjectMemory m;
    const std::string section = projectSection(projectFile);
    // A section whose path differs belongs to another project of the same hash: not ours.
    if (read(section, "Path").value_or("") != projectFile) return m;
    if (const auto surcharge = read(section, "Surcharge"))
        m.surcharge = selection::surchargeValue(*surcharge).value_or(0.0f);
    m.choice.natural = read(section, "Natural").value_or("");
    m.choice.floodway = read(section, "Floodway").value_or("");
    // Only non-empty entries are kept, in key order, so an empty Multiple1 with a set Multiple2
    // yields a one-item list.
    for (const char* key : {"Multiple1", "Multiple2", "Multiple3", "Multiple4"})
        if (const auto name = read(section, key)) m.choice.multiple.push_back(*name);
    m.lastReport = read(section, "LastReport").value_or("");
    return m;
}

void DesktopMemory::writeProject(const std::string& projectFile, const char* key, const std::string& value) {
    if (!settings_ || projectFile.empty()) return;
    // The path is written with the value so that project() finds its own path in the section.
    settings_->write(kApplication, projectSection(projectFile),
                     platform::SettingValues{{"Path", projectFile}, {key, value}});
}

void DesktopMemory::keepSurcharge(const std::string& projectFile, float surcharge) {
    // A surcharge of zero or less is stored as "", which reads back as absent and so as 0.
    writeProject(projectFile, "Surcharge", surcharge > 0.0f ? common::singleText(surcharge) : std::string());
}

void DesktopMemory::keepChoice(const std::string& projectFile, const RememberedChoice& choice) {
    if (!settings_ || projectFile.empty()) return;
    platform::SettingValues values{{"Path", projectFile}, {"Natural", choice.natural}, {"Floodway", choice.floodway}};
    const char* keys[] = {"Multiple1", "Multiple2", "Multiple3", "Multiple4"};
    // All four Multiple keys are written, blank past the end of the list, so a shorter choice
    // clears entries left from a longer one; entries after the fourth are dropped.
    for (std::size_t k = 0; k < 4; ++k) values.emplace_back(keys[k], k < choice.multiple.size() ? choice.multiple[k] : "");
    settings_->write(kApplication, projectSection(projectFile), values);
}

void DesktopMemory::keepLastReport(const std::string& projectFile, const std::string& suffix) {
    writeProject(projectFile, "LastReport", suffix);
}

}  // namespace hydrovet::gui
