// The contents file of the help (hydrovet.cnt): the list of topics beside the help document.
//
// Format, line by line (blank lines and lines starting with ';' are skipped):
//   :Base hydrovet.hlp          the help document the topics point into
//   :Title HYDROVET Help        the caption of the help window
//   1 Getting started=start     a topic: level (1 = top), its title, '=' and its anchor in the
//   2 Opening a project         document; a title without '=' is a heading that opens nothing
// The help document (hydrovet.hlp) is an HTML page whose sections carry the anchors as ids.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::viewer {

struct HelpTopic {
    int level = 1;
    std::string title;
    std::string anchor;  // empty for a heading
};

struct HelpContents {
    std::string base;
    std::string title;
    std::vector<HelpTopic> topics;
    std::vector<int> malformedLines;  // 1-based numbers of lines that fit none of the forms
};

HelpContents parseHelpContents(std::istream& in);
// Nothing when the file cannot be read.
std::optional<HelpContents> readHelpContents(const std::filesystem::path& path);

// The help document's and the contents file's names in the application directory.
inline constexpr const char* kHelpFileName = "hydrovet.hlp";
inline constexpr const char* kHelpContentsFileName = "hydrovet.cnt";

// Shown by the Help command when the help document is missing.
inline constexpr const char* kHelpFileMissing = "Oneline Help file for this program is missing.";

}  // namespace hydrovet::viewer
