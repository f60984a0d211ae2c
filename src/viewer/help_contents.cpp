/*
 * Reads the help contents file line by line into a HelpContents. Lines starting with ':' set the
 * base or the title, and numbered lines become topics. A line that fits no form is recorded by its
 * 1-based number and does not stop the parse. Because the file is opened in binary mode, the
 * parser strips CR from each line itself.
 */
#include "viewer/help_contents.h"

#include <cctype>
#include <fstream>
#include <istream>

#include "common/text.h"

namespace hydrovet::viewer {

namespace {

// Strips blanks and tabs at both ends.
std::string trimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

HelpContents parseHelpContents(std::istream& in) {
    HelpContents out;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trimBlanks(common::stripCr(raw));
        if (line.empty() || line[0] == ';') continue;
        // Command names are compared in upper case, so ":base" and ":BASE" both set base, and a
        // later line of the same command overwrites the earlier value.
        if (line[0] == ':') {
            const auto blank = line.find(' ');
            const std::string command = common::toUpper(line.substr(0, blank));
            const std::string value = blank == std::string::npos ? std::string() : trimBlanks(line.substr(blank));
            if (command == ":BASE") out.base = value;
            else if (command == ":TITLE") out.title = value;
            else out.malformedLines.push_back(lineNo);
            continue;
        }
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
        // A level is one or two digits followed directly by a blank: "1 Start=s" passes, while
        // "123 X", "1" and "1\tX" are malformed.
        if (digits == 0 || digits > 2 || digits >= line.size() || line[digits] != ' ') {
            out.malformedLines.push_back(lineNo);
            continue;
        }
        HelpTopic topic;
        topic.level = std::stoi(line.substr(0, digits));
        const std::string rest = trimBlanks(line.substr(digits));
        // The last '=' splits title from anchor, so "A=B=c" gives title "A=B" and anchor "c";
        // without any '=', substr keeps the whole rest as a heading title.
        const auto eq = rest.rfind('=');
        topic.title = trimBlanks(rest.substr(0, eq));
        if (eq != std::string::npos) topic.anchor = trimBlanks(rest.substr(eq + 1));
        // Level 0 (for example "0 Intro"), an empty title, or an '=' with nothing after it makes
        // the line malformed.
        if (topic.level < 1 || topic.title.empty() || (eq != std::string::npos && topic.anchor.empty())) {
            out.malformedLines.push_back(lineNo);
            continue;
        }
        out.topics.push_back(std::move(topic));
    }
    return out;
}

std::optional<HelpContents> readHelpContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return parseHelpContents(in);
}

}  // namespace hydrovet::viewer
