/*
 * Splits a picked text into its code parts and checks two fixed family/category tables to decide
 * whether the window offers help for it. The code's entry is then read from the message file in
 * one forward pass. The help window's text is built with entryText and grows with stackedHelpText,
 * newest entry first.
 */
#include "viewer/message_lookup.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <istream>

#include "common/text.h"

namespace hydrovet::viewer {

namespace {

struct FamilyCategories {
    std::string_view family;
    std::initializer_list<std::string_view> categories;  // empty: every category
};

// Families and categories whose codes have help when picked in a report.
const std::initializer_list<FamilyCategories> kReportTable = {
    {"NT", {"RS", "RC", "TL", "NR", "NV", "NM"}},
    {"FW", {"EM", "SW", "X5", "FW", "SC", "FD"}},
    {"XS", {"FR", "JT", "BC", "DT", "CW", "SP", "IF", "LC", "DC", "SW", "SC"}},
    {"BR", {"BT", "LC", "PW", "X3", "LF", "PF", "WF", "NB", "SC", "NM", "LW", "TF"}},
    {"PF", {"SW", "SP", "DC", "RC", "CR", "TW"}},
    {"ST", {"DT", "SP", "DC", "RC", "CR", "TW", "CV", "IF", "GD", "FW"}},
    {"CV", {"LF", "PF", "CF", "LW", "PW", "SC", "TF"}},
    {"IW", {"GF", "WF", "GW", "TF"}},
    {"MP", {"SW", "DC", "TW", "WE", "WS"}},
};

// What the help window accepts beyond the report window's table: a code met inside a help text
// must never have less help than the same code in a report.
const std::initializer_list<FamilyCategories> kHelpExtras = {
    {"BR", {"X2"}},
    {"PF", {}},
};

// Only the first row whose family matches is consulted, and an empty category list accepts every
// category of that family. For example, "PF XX 01" fails in kReportTable but passes the empty PF
// row of kHelpExtras.
bool inTable(const std::initializer_list<FamilyCategories>& table, const PickedCode& code) {
    for (const auto& row : table) {
        if (row.family != code.family) continue;
        if (row.categories.size() == 0) return true;
        return std::find(row.categories.begin(), row.categories.end(), code.category) != row.categories.end();
    }
    return false;
}

}  // namespace

PickedCode pickCode(std::string_view picked) {
    const std::string text = common::trim(picked);
    PickedCode out;
    // Text longer than 8 characters is cut: a pick of "XS SC 01 text" gives code "XS SC 01",
    // family "XS", category "SC" and number "01".
    out.code = text.substr(0, std::min<std::size_t>(8, text.size()));
    out.family = common::field(out.code, 1, 2);
    out.category = common::field(out.code, 4, 2);
    out.number = common::field(out.code, 7, 2);
    return out;
}

bool isAccepted(PickWindow window, const PickedCode& code) {
    if (inTable(kReportTable, code)) return true;
    // The report table is tried first for both windows, which keeps what the help window accepts a
    // superset of what the report window accepts.
    return window == PickWindow::Help && inTable(kHelpExtras, code);
}

MessageEntry lookupMessage(std::istream& in, std::string_view code) {
    MessageEntry entry;
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        line = common::stripCr(line);
        // Until the code line is met, lines are only compared; the code line itself is not part of
        // the entry.
        if (!found) {
            found = common::field(line, 1, 8) == code;
            continue;
        }
        // Every line after the code line, including other codes' first lines, is collected until
        // the first ".TOPIC", so a later entry of the same code is never reached.
        if (common::field(line, 1, 6) == ".TOPIC") {
            entry.status = LookupStatus::Found;
            return entry;
        }
        entry.lines.push_back(line);
    }
    entry.status = found ? LookupStatus::Unterminated : LookupStatus::NotFound;
    return entry;
}

MessageEntry lookupMessage(const std::filesystem::path& messageFile, std::string_view code) {
    std::ifstream in(messageFile, std::ios::binary);
    // A file that cannot be opened gives the default entry: NotFound with no lines.
    if (!in) return {};
    return lookupMessage(in, code);
}

std::string entryText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // Each line gets one leading blank and a '\n', so {"a","b"} gives " a\n b\n".
        text += ' ';
        text += line;
        text += '\n';
    }
    return text;
}

std::string stackedHelpText(std::string_view newEntry, std::string_view previous) {
    std::string text(newEntry);
    // Two blanks separate the new entry from the earlier text.
    text += "  ";
    text += previous;
    return text;
}

}  // namespace hydrovet::viewer
