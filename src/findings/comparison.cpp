/*
 * Compares two findings exports check by check and renders the result as text or JSON. compare
 * collects the check names of both exports and marks whether each check ran in both. For each
 * check that ran in both, it groups the findings by code and pairs them with pairFindings into
 * new, resolved and still-present lists. Each code then gets a level from the level table or from
 * its findings, and that level is copied onto earlier findings that lack one. The count methods
 * add those lists up from code to check to the whole comparison, and comparisonText and
 * comparisonJson only read a finished Comparison.
 */
#include "findings/comparison.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <deque>
#include <map>

namespace hydrovet::findings {

namespace {

// A name as the check database compares it: no case, no blanks at either end.
std::string nameKey(const std::string& name) {
    // QString::trimmed drops whitespace at both ends and toCaseFolded removes case, so " Alder
    // Creek" and "alder creek" give one key.
    return QString::fromStdString(name).trimmed().toCaseFolded().toStdString();
}

// The parts are joined with the 0x1F separator so that they cannot run together: river "A B" with
// reach "C" differs from river "A" with reach "B C". The station text is compared exactly, without
// case folding, and the section takes no part in the key.
std::string locationKey(const ExportedFinding& f) {
    // A present station becomes "#" plus its text and a missing one becomes "-", so the two never
    // give the same part.
    const char sep = '\x1f';
    return nameKey(f.river) + sep + nameKey(f.reach) + sep + (f.stationText ? "#" + *f.stationText : "-") + sep +
           nameKey(f.structure);
}

// Only the lines from the one that starts with the code onward count (messageLines), each ended by
// a newline, so lines before the code line never prevent a match.
std::string textKey(const ExportedFinding& f) {
    std::string key;
    for (const std::string& line : f.messageLines()) key += line + '\n';
    return key;
}

// The cast to unsigned char keeps std::toupper defined for bytes above 127; this turns a check
// name such as "mp" into the label "MP".
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The findings of one check and one code of both runs, paired.
CodeComparison pairFindings(const std::string& code, const std::vector<const ExportedFinding*>& before,
                            const std::vector<const ExportedFinding*>& now) {
    CodeComparison out;
    out.code = code;
    // partner[j] is the earlier finding paired with current finding j, and taken[i] marks earlier
    // finding i as used; both outlive the two passes, so the second pass sees only what the first
    // left unpaired.
    std::vector<const ExportedFinding*> partner(now.size(), nullptr);
    std::vector<bool> taken(before.size(), false);

    // First the findings whose location and lines are alike, then those whose location is.
    for (const bool byText : {true, false}) {
        // Earlier indices are queued per key in report order, and the front is taken first.
        // Example: two earlier findings at one location with lines L and R, and current ones R and
        // L, pair R with R and L with L in the text pass; if a line changed to L2, the location
        // pass pairs the leftovers in order.
        std::map<std::string, std::deque<std::size_t>> waiting;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!taken[i]) waiting[locationKey(*before[i]) + (byText ? '\x1e' + textKey(*before[i]) : "")].push_back(i);
        for (std::size_t j = 0; j < now.size(); ++j) {
            if (partner[j] != nullptr) continue;
            auto found = waiting.find(locationKey(*now[j]) + (byText ? '\x1e' + textKey(*now[j]) : ""));
            // An empty queue means every earlier finding with this key is already paired.
            if (found == waiting.end() || found->second.empty()) continue;
            const std::size_t i = found->second.front();
            found->second.pop_front();
            taken[i] = true;
            partner[j] = before[i];
        }
    }
    // Added and still-present findings keep the current run's order; resolved ones keep the
    // earlier run's order.
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (partner[j] != nullptr)
            out.stillPresent.emplace_back(*partner[j], *now[j]);
        else
            out.added.push_back(*now[j]);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!taken[i]) out.resolved.push_back(*before[i]);
    return out;
}

// The pointers point into exported.findings and stay valid only while that export is unchanged;
// std::map keeps the codes sorted.
std::map<std::string, std::vector<const ExportedFinding*>> byCode(const FindingsExport& exported,
                                                                  const std::string& check) {
    std::map<std::string, std::vector<const ExportedFinding*>> codes;
    for (const ExportedFinding& f : exported.findings)
        if (f.check == check) codes[f.code].push_back(&f);
    return codes;
}

// Counts every finding of the check, of any code, including checks compared on one side only.
int countOf(const FindingsExport& exported, const std::string& check) {
    return static_cast<int>(std::count_if(exported.findings.begin(), exported.findings.end(),
                                          [&check](const ExportedFinding& f) { return f.check == check; }));
}

// "0 new" is written only when all three are zero; (2,0,3) gives "2 new, 3 still present" and
// (0,1,0) gives "1 resolved".
std::string counts(int added, int resolved, int still) {
    std::vector<std::string> parts;
    if (added > 0 || (resolved == 0 && still == 0)) parts.push_back(std::to_string(added) + " new");
    if (resolved > 0) parts.push_back(std::to_string(resolved) + " resolved");
    if (still > 0) parts.push_back(std::to_string(still) + " still present");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ", ") + parts[i];
    return text;
}

// The level of a code: the level table's, else that of its findings, the current run's first.
std::string levelOf(const CodeComparison& code, const LevelTable* levels) {
    // After the level table, the search order is new findings, then the current side of
    // still-present pairs, then their earlier side, then resolved findings; the result is empty
    // when none has a level.
    if (levels != nullptr)
        if (const std::string level = levels->levelText(code.code); !level.empty()) return level;
    for (const auto& f : code.added)
        if (!f.level.empty()) return f.level;
    for (const auto& pair : code.stillPresent)
        if (!pair.second.level.empty()) return pair.second.level;
    for (const auto& pair : code.stillPresent)
        if (!pair.first.level.empty()) return pair.first.level;
    for (const auto& f : code.resolved)
        if (!f.level.empty()) return f.level;
    return std::string();
}

// These strings are the JSON "ran" values; the return after the switch covers values outside the
// enumerators.
const char* presenceName(CheckPresence presence) {
    switch (presence) {
        case CheckPresence::Both:
            return "both";
        case CheckPresence::CurrentOnly:
            return "currentOnly";
        case CheckPresence::EarlierOnly:
            return "earlierOnly";
    }
    return "both";
}

}  // namespace

// codes is filled only for checks that ran in both exports, so a one-sided check gives 0 for all
// three counts.
int CheckComparison::addedCount() const {
    int n = 0;
    for (const auto& c : codes) n += static_cast<int>(c.added.size());
    return n;
}
int CheckComparison::resolvedCount() const {
    int n = 0;
    for (const auto& c : codes) n += static_cast<int>(c.resolved.size());
    return n;
}
int CheckComparison::stillPresentCount() const {
    int n = 0;
    for (const auto& c : codes) n += static_cast<int>(c.stillPresent.size());
    return n;
}
int Comparison::addedCount() const {
    int n = 0;
    for (const auto& c : checks) n += c.addedCount();
    return n;
}
int Comparison::resolvedCount() const {
    int n = 0;
    for (const auto& c : checks) n += c.resolvedCount();
    return n;
}
int Comparison::stillPresentCount() const {
    int n = 0;
    for (const auto& c : checks) n += c.stillPresentCount();
    return n;
}

// A temporary header runs currentProject through the same projectName (last path part) as the
// earlier file, and nameKey then ignores case and end blanks: "C:\a\Dam.prj" and "/b/dam.prj"
// match.
void requireSameProject(const ExportHeader& earlier, const std::string& earlierFile, const std::string& currentProject) {
    ExportHeader current;
    current.project = currentProject;
    const std::string before = earlier.projectName();
    const std::string now = current.projectName();
    if (nameKey(before) != nameKey(now))
        throw FindingsError(earlierFile + " is an export of the project " + before + ", not of " + now + ".");
}

Comparison compare(const FindingsExport& earlier, const FindingsExport& current, const std::string& earlierFile,
                   const LevelTable* levels) {
    Comparison out;
    out.earlierFile = earlierFile;
    out.earlier = earlier.header;
    out.current = current.header;
    // A check counts as run when it is listed in the export's checks, even with no findings.
    auto ran = [](const FindingsExport& e, const std::string& check) {
        return std::any_of(e.checks.begin(), e.checks.end(),
                           [&check](const ExportedCheck& c) { return c.check == check; });
    };
    // The current export's check names come first in their order, then the earlier export's names
    // not seen yet, each name once.
    std::vector<std::string> names;
    for (const ExportedCheck& c : current.checks)
        if (std::find(names.begin(), names.end(), c.check) == names.end()) names.push_back(c.check);
    for (const ExportedCheck& c : earlier.checks)
        if (std::find(names.begin(), names.end(), c.check) == names.end()) names.push_back(c.check);

    for (const std::string& name : names) {
        CheckComparison check;
        check.check = name;
        check.findingsNow = countOf(current, name);
        check.findingsBefore = countOf(earlier, name);
        const bool now = ran(current, name);
        const bool before = ran(earlier, name);
        // Each name comes from one of the two lists, so at least one flag is true and EarlierOnly
        // means before alone.
        check.presence = now && before ? CheckPresence::Both : now ? CheckPresence::CurrentOnly
                                                                   : CheckPresence::EarlierOnly;
        if (check.presence == CheckPresence::Both) {
            auto codesBefore = byCode(earlier, name);
            auto codesNow = byCode(current, name);
            // The map serves as a sorted set of codes from both sides. For a code missing on one
            // side, operator[] below inserts an empty vector, so all of its findings become new or
            // resolved.
            std::map<std::string, bool> codes;
            for (const auto& entry : codesBefore) codes[entry.first] = true;
            for (const auto& entry : codesNow) codes[entry.first] = true;
            for (const auto& entry : codes) {
                CodeComparison code = pairFindings(entry.first, codesBefore[entry.first], codesNow[entry.first]);
                code.level = levelOf(code, levels);
                // Only the earlier side is filled in (resolved findings and the first of each
                // pair); current findings keep the level they carry.
                if (!code.level.empty()) {
                    for (auto& f : code.resolved)
                        if (f.level.empty()) f.level = code.level;
                    for (auto& pair : code.stillPresent)
                        if (pair.first.level.empty()) pair.first.level = code.level;
                }
                check.codes.push_back(std::move(code));
            }
        }
        out.checks.push_back(std::move(check));
    }
    return out;
}

// Unlike the match key, this includes the section; empty parts are skipped.
std::string locationText(const ExportedFinding& f) {
    std::vector<std::string> parts;
    if (!f.river.empty()) parts.push_back(f.river);
    if (!f.reach.empty()) parts.push_back(f.reach);
    if (f.stationText) parts.push_back("RS " + *f.stationText);
    if (!f.structure.empty()) parts.push_back(f.structure);
    if (f.section) parts.push_back("section " + std::to_string(*f.section));
    if (parts.empty()) return "(no location)";
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ", ") + parts[i];
    return text;
}

std::string comparisonText(const Comparison& c) {
    // The first line gives the totals, with the earlier export's program, version and creation
    // time.
    std::string text = "Compared with " + c.earlierFile + " (" + c.earlier.program + " " + c.earlier.programVersion +
                       ", " + c.earlier.created + "): " +
                       counts(c.addedCount(), c.resolvedCount(), c.stillPresentCount()) + "\n";
    for (const CheckComparison& check : c.checks) {
        const std::string label = upper(check.check) + " check: ";
        if (check.presence == CheckPresence::CurrentOnly) {
            text += label + "not run in the earlier export (" + std::to_string(check.findingsNow) + " findings now)\n";
            continue;
        }
        if (check.presence == CheckPresence::EarlierOnly) {
            text += label + "not run now (" + std::to_string(check.findingsBefore) + " findings in the earlier export)\n";
            continue;
        }
        text += label + counts(check.addedCount(), check.resolvedCount(), check.stillPresentCount()) + "\n";
        for (const CodeComparison& code : check.codes) {
            text += "  " + code.code + (code.level.empty() ? std::string() : " (" + code.level + ")") + ": " +
                    counts(static_cast<int>(code.added.size()), static_cast<int>(code.resolved.size()),
                           static_cast<int>(code.stillPresent.size())) +
                    "\n";
            for (const auto& f : code.added) text += "    new:           " + locationText(f) + "\n";
            for (const auto& f : code.resolved) text += "    resolved:      " + locationText(f) + "\n";
            // Still-present findings are printed with the current run's location.
            for (const auto& pair : code.stillPresent)
                text += "    still present: " + locationText(pair.second) + "\n";
        }
    }
    return text;
}

// Each still-present pair becomes an object with "earlier" and "current" findings; an empty level
// is written as null.
QJsonObject comparisonJson(const Comparison& c) {
    QJsonArray checks;
    for (const CheckComparison& check : c.checks) {
        QJsonArray codes;
        for (const CodeComparison& code : check.codes) {
            QJsonArray added, resolved, still;
            for (const auto& f : code.added) added.append(findingJson(f));
            for (const auto& f : code.resolved) resolved.append(findingJson(f));
            for (const auto& pair : code.stillPresent)
                still.append(QJsonObject{{"earlier", findingJson(pair.first)}, {"current", findingJson(pair.second)}});
            codes.append(QJsonObject{{"code", QString::fromStdString(code.code)},
                                     {"level", code.level.empty() ? QJsonValue(QJsonValue::Null)
                                                                  : QJsonValue(QString::fromStdString(code.level))},
                                     {"new", added},
                                     {"resolved", resolved},
                                     {"stillPresent", still}});
        }
        checks.append(QJsonObject{{"check", QString::fromStdString(check.check)},
                                  {"ran", presenceName(check.presence)},
                                  {"findingsEarlier", check.findingsBefore},
                                  {"findingsCurrent", check.findingsNow},
                                  {"new", check.addedCount()},
                                  {"resolved", check.resolvedCount()},
                                  {"stillPresent", check.stillPresentCount()},
                                  {"codes", codes}});
    }
    // The totals are repeated at the top level next to both headers.
    return QJsonObject{{"format", kComparisonFormat},
                       {"schemaVersion", kSchemaVersion},
                       {"earlierFile", QString::fromStdString(c.earlierFile)},
                       {"earlier", headerJson(c.earlier)},
                       {"current", headerJson(c.current)},
                       {"new", c.addedCount()},
                       {"resolved", c.resolvedCount()},
                       {"stillPresent", c.stillPresentCount()},
                       {"checks", checks}};
}

// QJsonDocument writes the object as indented UTF-8 JSON.
QByteArray comparisonJsonBytes(const Comparison& c) {
    return QJsonDocument(comparisonJson(c)).toJson(QJsonDocument::Indented);
}

}  // namespace hydrovet::findings
