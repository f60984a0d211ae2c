/*
 * Builds findings exports from a check run and converts them to JSON and CSV and back from JSON.
 * buildExport copies the working state's files and chosen profiles into an ExportHeader. It turns
 * each CheckResult into an ExportedCheck and each finding into an ExportedFinding, decoding 8-bit
 * text to UTF-8, splitting the code and looking up its level. toJson, toJsonBytes and toCsv write
 * that structure; fromJsonBytes reads it back through JsonReader, which throws FindingsError
 * naming the first bad field. readExport and writeFileAtomically handle the file input and output.
 */
#include "findings/findings_export.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::findings {

namespace {

// Text of the reports and the check database (8-bit) as UTF-8.
std::string decoded(std::string_view bytes) { return common::fromCp1252(bytes).toStdString(); }

// The std::string must already hold UTF-8, as decoded produces.
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

QJsonArray stringArray(const std::vector<std::string>& items) {
    QJsonArray array;
    for (const std::string& item : items) array.append(qs(item));
    return array;
}

// A missing profile is written as JSON null rather than left out.
QJsonValue profileJson(const std::optional<ChosenProfile>& profile) {
    if (!profile) return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"number", profile->number}, {"name", qs(profile->name)}};
}

// Strings go through qs; other types such as int and double go straight into QJsonValue, and an
// empty optional becomes null.
template <typename T>
QJsonValue optionalJson(const std::optional<T>& value) {
    if (!value) return QJsonValue(QJsonValue::Null);
    if constexpr (std::is_same_v<T, std::string>)
        return qs(*value);
    else
        return QJsonValue(*value);
}

// The code's parts: family, category and number ("NT RC 01" gives NT, RC, 1).
void splitCode(ExportedFinding& finding) {
    // Family is the first two characters and category the two starting at index 3, both trimmed;
    // the number is set only when the characters at 6 and 7 are both digits. A code of only "NT"
    // gives an empty category and no number.
    const std::string& code = finding.code;
    finding.family = common::trim(code.substr(0, std::min<std::size_t>(2, code.size())));
    finding.category = code.size() > 3 ? common::trim(code.substr(3, 2)) : std::string();
    finding.number.reset();
    if (code.size() >= 8 && std::isdigit(static_cast<unsigned char>(code[6])) &&
        std::isdigit(static_cast<unsigned char>(code[7])))
        finding.number = (code[6] - '0') * 10 + (code[7] - '0');
}

// Reads the fields of a JSON document and names the first one that is missing or of the wrong type.
class JsonReader {
public:
    // The file name is kept only for error messages.
    explicit JsonReader(std::string fileName) : fileName_(std::move(fileName)) {}

    // field is a path such as "findings[3].level", so the message points at the exact entry.
    [[noreturn]] void invalid(const std::string& field, const char* expected) const {
        throw FindingsError(fileName_ + " is not a valid findings export: " + field + " is missing or not " +
                            expected + ".");
    }
    // A missing key gives an undefined value, which fails every type test below. Missing and
    // wrong-typed fields therefore get the same message, and an optional field must still be
    // present, though it may be null.
    QJsonValue value(const QJsonObject& object, const char* key) const { return object.value(QLatin1String(key)); }

    std::string string(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (!v.isString()) invalid(where + key, "a string");
        return v.toString().toStdString();
    }
    std::optional<std::string> optionalString(const QJsonObject& object, const char* key,
                                              const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (v.isNull()) return std::nullopt;
        if (!v.isString()) invalid(where + key, "a string or null");
        return v.toString().toStdString();
    }
    double number(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (!v.isDouble()) invalid(where + key, "a number");
        return v.toDouble();
    }
    std::optional<double> optionalNumber(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (v.isNull()) return std::nullopt;
        if (!v.isDouble()) invalid(where + key, "a number or null");
        return v.toDouble();
    }
    int integer(const QJsonObject& object, const char* key, const std::string& where) const {
        const double d = number(object, key, where);
        // Fractions are rejected, and so is any value beyond ±2147483647, which would not fit an
        // int.
        if (d != std::floor(d) || std::abs(d) > 2147483647.0) invalid(where + key, "a whole number");
        return static_cast<int>(d);
    }
    std::optional<int> optionalInteger(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (v.isNull()) return std::nullopt;
        // After the null test, integer reads the key again and applies the same whole-number
        // rules.
        return integer(object, key, where);
    }
    bool boolean(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (!v.isBool()) invalid(where + key, "true or false");
        return v.toBool();
    }
    QJsonObject object(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (!v.isObject()) invalid(where + key, "an object");
        return v.toObject();
    }
    QJsonArray array(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (!v.isArray()) invalid(where + key, "an array");
        return v.toArray();
    }
    std::vector<std::string> strings(const QJsonObject& object, const char* key, const std::string& where) const {
        std::vector<std::string> items;
        const QJsonArray a = array(object, key, where);
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The message names the element's index, e.g. "header.profiles[2]".
            if (!a[i].isString()) invalid(where + key + "[" + std::to_string(i) + "]", "a string");
            items.push_back(a[i].toString().toStdString());
        }
        return items;
    }
    std::optional<ChosenProfile> profile(const QJsonObject& object, const char* key, const std::string& where) const {
        const QJsonValue v = value(object, key);
        if (v.isNull()) return std::nullopt;
        if (!v.isObject()) invalid(where + key, "an object or null");
        const QJsonObject p = v.toObject();
        // Nested fields are reported with the full path, e.g. "header.naturalProfile.number".
        const std::string inner = where + key + ".";
        return ChosenProfile{integer(p, "number", inner), string(p, "name", inner)};
    }

private:
    std::string fileName_;
};

// CSV field as RFC 4180 has it: quoted when it holds a comma, a quote, a CR or an LF, with each
// quote doubled.
std::string csvField(const std::string& text) {
    // Example: a"b becomes "a""b"; text with none of the four characters is written unquoted.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + items[i];
    return text;
}

std::string numberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString(); }

}  // namespace

// The part after the last slash or backslash; the whole string when there is none.
std::string ExportHeader::projectName() const {
    const std::size_t slash = project.find_last_of("/\\");
    return slash == std::string::npos ? project : project.substr(slash + 1);
}

// Starts at the first line that begins with the code; with an empty code or no such line, all
// lines are returned.
std::vector<std::string> ExportedFinding::messageLines() const {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!code.empty() && common::startsWith(lines[i], code))
            return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
    return lines;
}

// The lowercased extension: "run/Report.MP" gives "mp". There is no name when there is no dot or
// the last dot lies in a directory part.
std::string checkName(const std::string& reportPath) {
    const std::size_t dot = reportPath.find_last_of('.');
    const std::size_t slash = reportPath.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string name = reportPath.substr(dot + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> checkProfiles(const app::WorkingState& state, const std::string& check) {
    std::vector<std::string> names;
    // Only the "mp" check lists the selected profiles; every other check lists the natural and
    // then the floodway profile, each where its number is nonzero.
    if (check == "mp") {
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0) names.push_back(decoded(state.selectedProfileNames[k]));
        return names;
    }
    if (state.naturalProfile != 0) names.push_back(decoded(state.naturalProfileName));
    if (state.floodwayProfile != 0) names.push_back(decoded(state.floodwayProfileName));
    return names;
}

// Uses the level table found through the application directory.
FindingsExport buildExport(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                           const RunInfo& info) {
    return buildExport(state, results, info, LevelTable::forApplication(state.appDir));
}

FindingsExport buildExport(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                           const RunInfo& info, const LevelTable& levels) {
    FindingsExport out;
    ExportHeader& h = out.header;
    h.project = state.projectFile;
    h.plan = state.planFile;
    h.geometry = state.geometryFile;
    h.flow = state.flowFile;
    h.hecRasReport = state.hecRasReportFile();
    h.hecRasVersion = info.hecRasVersion;
    for (const std::string& name : state.profileNames) h.profiles.push_back(decoded(name));
    // Profile numbers are 1-based into profileNames; a number out of range keeps its number with
    // an empty name.
    auto chosen = [&state](int number) {
        const std::string name = number >= 1 && number <= state.profileNameCount()
                                     ? state.profileNames[static_cast<std::size_t>(number - 1)]
                                     : std::string();
        return ChosenProfile{number, decoded(name)};
    };
    // Only one form of the profile choice is filled in; the other stays empty or unset.
    if (state.multipleProfileMode) {
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0) h.multipleProfiles.push_back(chosen(state.selectedProfiles[k]));
    } else {
        if (state.naturalProfile != 0) h.naturalProfile = chosen(state.naturalProfile);
        if (state.floodwayProfile != 0) h.floodwayProfile = chosen(state.floodwayProfile);
    }
    // Set only for a positive surcharge, and parsed back from common::singleText's text of the
    // value.
    if (state.allowableSurcharge > 0.0f) h.surcharge = std::stod(common::singleText(state.allowableSurcharge));
    h.program = info.program;
    h.programVersion = info.programVersion;
    // The caller's timestamp is used when given, otherwise the current UTC time in ISO 8601.
    h.created = info.created.empty() ? QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()
                                     : info.created;

    for (const checks::CheckResult& result : results) {
        ExportedCheck check;
        // The check name comes from the report's extension and is shared by the check and each of
        // its findings.
        check.check = checkName(result.reportPath);
        check.report = result.reportPath;
        check.completed = result.completed;
        check.profiles = checkProfiles(state, check.check);
        check.findingCount = static_cast<int>(result.findings.size());
        for (const checks::Finding& f : result.findings) {
            ExportedFinding e;
            e.check = check.check;
            e.code = decoded(f.code);
            splitCode(e);
            e.level = levels.levelText(e.code);
            e.river = decoded(f.river);
            e.reach = decoded(f.reach);
            if (f.station) {
                // The printed text is kept for matching and display; the numeric station is set
                // only when it is finite.
                e.stationText = common::trim(common::printedNumber(*f.station));
                const double value = std::stod(common::singleText(*f.station));
                if (std::isfinite(value)) e.station = value;
            }
            e.structure = decoded(common::trim(f.structure));
            e.section = f.section;
            e.profiles = check.profiles;
            for (const std::string& line : f.lines) e.lines.push_back(decoded(line));
            e.reportLine = f.reportLine;
            out.findings.push_back(std::move(e));
        }
        out.checks.push_back(std::move(check));
    }
    return out;
}

// The keys written here are the ones fromJsonBytes requires under "header".
QJsonObject headerJson(const ExportHeader& h) {
    QJsonArray multiple;
    for (const ChosenProfile& p : h.multipleProfiles) multiple.append(profileJson(p));
    return QJsonObject{{"project", qs(h.project)},
                       {"plan", qs(h.plan)},
                       {"geometry", qs(h.geometry)},
                       {"flow", qs(h.flow)},
                       {"hecRasReport", qs(h.hecRasReport)},
                       {"hecRasVersion", qs(h.hecRasVersion)},
                       {"profiles", stringArray(h.profiles)},
                       {"naturalProfile", profileJson(h.naturalProfile)},
                       {"floodwayProfile", profileJson(h.floodwayProfile)},
                       {"multipleProfiles", multiple},
                       {"surcharge", optionalJson(h.surcharge)},
                       {"program", qs(h.program)},
                       {"programVersion", qs(h.programVersion)},
                       {"created", qs(h.created)}};
}

// Unset optionals and an empty level are written as null, and every key is always present, as the
// reader requires.
QJsonObject findingJson(const ExportedFinding& f) {
    return QJsonObject{{"check", qs(f.check)},
                       {"code", qs(f.code)},
                       {"family", qs(f.family)},
                       {"category", qs(f.category)},
                       {"number", optionalJson(f.number)},
                       {"level", f.level.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(qs(f.level))},
                       {"river", qs(f.river)},
                       {"reach", qs(f.reach)},
                       {"stationText", optionalJson(f.stationText)},
                       {"station", optionalJson(f.station)},
                       {"structure", qs(f.structure)},
                       {"section", optionalJson(f.section)},
                       {"profiles", stringArray(f.profiles)},
                       {"reportLine", f.reportLine},
                       {"lines", stringArray(f.lines)}};
}

QJsonObject toJson(const FindingsExport& exported) {
    QJsonArray checks;
    for (const ExportedCheck& c : exported.checks)
        checks.append(QJsonObject{{"check", qs(c.check)},
                                  {"report", qs(c.report)},
                                  {"completed", c.completed},
                                  {"profiles", stringArray(c.profiles)},
                                  {"findingCount", c.findingCount}});
    QJsonArray findings;
    for (const ExportedFinding& f : exported.findings) findings.append(findingJson(f));
    // The format tag and schemaVersion are what fromJsonBytes checks before it reads any field.
    return QJsonObject{{"format", kFindingsFormat},
                       {"schemaVersion", kSchemaVersion},
                       {"header", headerJson(exported.header)},
                       {"checks", checks},
                       {"findings", findings}};
}

QByteArray toJsonBytes(const FindingsExport& exported) {
    return QJsonDocument(toJson(exported)).toJson(QJsonDocument::Indented);
}

// One row per finding, with CRLF line ends as RFC 4180 has them; checks without findings give no
// row.
QByteArray toCsv(const FindingsExport& exported) {
    static const std::vector<std::string> columns{
        "project", "plan",       "check",     "code",    "family",   "category",    "number",  "level",
        "river",   "reach",      "station",   "station_value", "structure", "section", "profiles",
        "report_line", "message"};
    std::string text = joined(columns, ",") + "\r\n";
    for (const ExportedFinding& f : exported.findings) {
        const std::vector<std::string> row{exported.header.project,
                                           exported.header.plan,
                                           f.check,
                                           f.code,
                                           f.family,
                                           f.category,
                                           f.number ? std::to_string(*f.number) : std::string(),
                                           f.level,
                                           f.river,
                                           f.reach,
                                           f.stationText.value_or(""),
                                           f.station ? numberText(*f.station) : std::string(),
                                           f.structure,
                                           f.section ? std::to_string(*f.section) : std::string(),
                                           joined(f.profiles, ";"),
                                           std::to_string(f.reportLine),
                                           joined(f.lines, "\r\n")};
        std::vector<std::string> fields;
        for (const std::string& value : row) fields.push_back(csvField(value));
        text += joined(fields, ",") + "\r\n";
    }
    return QByteArray::fromStdString(text);
}

FindingsExport fromJsonBytes(const QByteArray& bytes, const std::string& fileName) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The checks run in this order: well-formed JSON, then the format tag, then the schema
    // version, then each field.
    if (error.error != QJsonParseError::NoError)
        throw FindingsError(fileName + " is not a findings export of HYDROVET: it is not JSON (" +
                            error.errorString().toStdString() + " at offset " + std::to_string(error.offset) + ").");
    if (!document.isObject() || document.object().value("format").toString() != QLatin1String(kFindingsFormat))
        throw FindingsError(fileName + " is not a findings export of HYDROVET.");
    const QJsonObject root = document.object();
    const QJsonValue version = root.value("schemaVersion");
    // The version must be a whole number from the oldest readable version to the current one; 2.5
    // is rejected, and a missing version is reported as "(none)".
    const bool known = version.isDouble() && version.toDouble() == std::floor(version.toDouble()) &&
                       version.toDouble() >= kOldestReadableSchemaVersion && version.toDouble() <= kSchemaVersion;
    if (!known)
        throw FindingsError(fileName + " was written with findings schema version " +
                            (version.isDouble() ? numberText(version.toDouble()) : std::string("(none)")) +
                            "; this program reads versions " + std::to_string(kOldestReadableSchemaVersion) + " to " +
                            std::to_string(kSchemaVersion) + ". Export the earlier run again with this program.");
    // The conversion is exact because the version was checked to be a whole number in range.
    const int schemaVersion = static_cast<int>(version.toDouble());

    const JsonReader r(fileName);
    FindingsExport out;
    const QJsonObject header = r.object(root, "header", "");
    ExportHeader& h = out.header;
    const std::string hw = "header.";
    h.project = r.string(header, "project", hw);
    h.plan = r.string(header, "plan", hw);
    h.geometry = r.string(header, "geometry", hw);
    h.flow = r.string(header, "flow", hw);
    h.hecRasReport = r.string(header, "hecRasReport", hw);
    h.hecRasVersion = r.string(header, "hecRasVersion", hw);
    h.profiles = r.strings(header, "profiles", hw);
    h.naturalProfile = r.profile(header, "naturalProfile", hw);
    h.floodwayProfile = r.profile(header, "floodwayProfile", hw);
    const QJsonArray multiple = r.array(header, "multipleProfiles", hw);
    for (qsizetype i = 0; i < multiple.size(); ++i) {
        const std::string where = hw + "multipleProfiles[" + std::to_string(i) + "]";
        if (!multiple[i].isObject()) r.invalid(where, "an object");
        const QJsonObject p = multiple[i].toObject();
        h.multipleProfiles.push_back(
            ChosenProfile{r.integer(p, "number", where + "."), r.string(p, "name", where + ".")});
    }
    h.surcharge = r.optionalNumber(header, "surcharge", hw);
    h.program = r.string(header, "program", hw);
    h.programVersion = r.string(header, "programVersion", hw);
    h.created = r.string(header, "created", hw);

    const QJsonArray checks = r.array(root, "checks", "");
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const std::string where = "checks[" + std::to_string(i) + "]";
        if (!checks[i].isObject()) r.invalid(where, "an object");
        const QJsonObject c = checks[i].toObject();
        const std::string w = where + ".";
        // The braced values follow ExportedCheck's member order: check, report, completed,
        // profiles, findingCount.
        out.checks.push_back(ExportedCheck{r.string(c, "check", w), r.string(c, "report", w),
                                           r.boolean(c, "completed", w), r.strings(c, "profiles", w),
                                           r.integer(c, "findingCount", w)});
    }
    const QJsonArray findings = r.array(root, "findings", "");
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const std::string where = "findings[" + std::to_string(i) + "]";
        if (!findings[i].isObject()) r.invalid(where, "an object");
        const QJsonObject f = findings[i].toObject();
        const std::string w = where + ".";
        ExportedFinding e;
        e.check = r.string(f, "check", w);
        e.code = r.string(f, "code", w);
        e.family = r.string(f, "family", w);
        e.category = r.string(f, "category", w);
        e.number = r.optionalInteger(f, "number", w);
        // Version 1 had no level.
        if (schemaVersion >= 2) {
            // From version 2 on, the level key must be present; null and "" give an empty level,
            // and any other text must name a known level.
            e.level = r.optionalString(f, "level", w).value_or("");
            if (!e.level.empty() && !levelFromName(e.level)) r.invalid(w + "level", "attention, check, information or null");
        }
        e.river = r.string(f, "river", w);
        e.reach = r.string(f, "reach", w);
        e.stationText = r.optionalString(f, "stationText", w);
        e.station = r.optionalNumber(f, "station", w);
        e.structure = r.string(f, "structure", w);
        e.section = r.optionalInteger(f, "section", w);
        e.profiles = r.strings(f, "profiles", w);
        e.reportLine = r.integer(f, "reportLine", w);
        e.lines = r.strings(f, "lines", w);
        out.findings.push_back(std::move(e));
    }
    return out;
}

FindingsExport readExport(const std::filesystem::path& path) {
    // The path's text is also used as the file name in later error messages.
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw FindingsError("Cannot read the earlier findings file " + path.string() + ": " +
                            file.errorString().toStdString() + ".");
    return fromJsonBytes(file.readAll(), path.string());
}

void writeFileAtomically(const std::filesystem::path& path, const QByteArray& bytes, const std::string& what) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure,
    // a short write included, leaves an existing file as it was.
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FindingsError("Cannot write " + what + " " + path.string() + ": " + file.errorString().toStdString() +
                            ".");
}

}  // namespace hydrovet::findings
