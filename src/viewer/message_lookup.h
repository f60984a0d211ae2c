// Message codes picked in the report viewer and their help entries in the message file.
//
// A message code has eight characters: family, blank, category, blank, number ("XS SC 01").
// The viewer takes the code from the text the reviewer picked, asks the acceptance table of the
// window it was picked in whether the code has help, and reads the entry from hydrovet.txt.
//
// The message file, line by line: an entry starts at a line whose first 8 characters are its
// code; the entry's text is every following line up to, not including, the next line whose
// first 6 characters are ".TOPIC". Everything else is ignored; the first entry of a code wins.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::viewer {

// The parts of a picked code. `code` is the first 8 characters of the picked text after its
// leading blanks; family, category and number are its characters 1-2, 4-5 and 7-8 (each
// shorter or empty where the picked text is short).
struct PickedCode {
    std::string code;
    std::string family;
    std::string category;
    std::string number;
};

// The code of a picked text. The text is trimmed of blanks first; an empty text gives an empty
// code.
PickedCode pickCode(std::string_view picked);

// The window a code is picked in; each has its own acceptance table.
enum class PickWindow { Report, Help };

// True when the family and category of `code` stand in the window's acceptance table. The help
// window accepts everything the report window accepts, BR X2 and every PF category besides.
bool isAccepted(PickWindow window, const PickedCode& code);

enum class LookupStatus {
    Found,         // the entry and its ending ".TOPIC" line were read
    NotFound,      // no line starts with the code (or the file cannot be read)
    Unterminated,  // the code line was found, the file ended before ".TOPIC"; `lines` holds what was read
};

struct MessageEntry {
    LookupStatus status = LookupStatus::NotFound;
    std::vector<std::string> lines;  // the entry's lines, as 8-bit text without line ends
};

// Reads the message file once from its start and returns the first entry of `code`. The file is
// closed again on every path.
MessageEntry lookupMessage(const std::filesystem::path& messageFile, std::string_view code);
MessageEntry lookupMessage(std::istream& in, std::string_view code);

// The text an entry shows in the help window: each line as one blank, the line and a line end.
std::string entryText(const std::vector<std::string>& lines);

// The text of the help window after a pick inside it: the new entry first, two blanks, then what
// was shown before.
std::string stackedHelpText(std::string_view newEntry, std::string_view previous);

// The most the help window holds; a pick that would make its text longer is refused with
// kTooManyMessages and the previous text stays.
inline constexpr std::size_t kHelpTextLimit = 61000;

inline constexpr std::string_view kNoMessageFound = "No Message found.";
inline constexpr std::string_view kTooManyMessages =
    "Too many messages in the message box.\r\nPlease exit from message box and restart it.";

// The message file's name in the application directory.
inline constexpr std::string_view kMessageFileName = "hydrovet.txt";

}  // namespace hydrovet::viewer
