// The message file (hydrovet.txt) of the build, read the way the viewer reads it: an entry starts
// at a line whose first 8 characters are its code and runs up to the next line whose first 6
// characters are ".TOPIC".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hydrovet::test {

// The lines of the build's hydrovet.txt without their CR LF; a line ending otherwise is a test
// failure.
std::vector<std::string> messageFileLines();

// The text of the first entry of `code` (the lines between its code line and its ".TOPIC" line),
// or nullopt when the file has none or it runs to the end of the file without ".TOPIC".
std::optional<std::vector<std::string>> messageEntry(const std::vector<std::string>& lines, const std::string& code);

}  // namespace hydrovet::test
