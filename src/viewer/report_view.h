// What the report viewer shows of a check report, headless: the report's text decoded for
// display, the warning for a missing report and the status bar text.
//
// Reports (ours and HEC-RAS's own detailed report) are 8-bit text in the Windows-1252 code page
// with CR LF line ends. The viewer only ever reads them; nothing here writes a file.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hydrovet::viewer {

// The report's bytes as display text: Windows-1252 decoded, CR LF and lone CR made line breaks.
// Tabs and every other character are kept.
QString decodeReportText(std::string_view bytes);

// Reads a report for display; nothing when the file does not exist or cannot be read.
std::optional<QString> loadReportText(const std::filesystem::path& path);

// "The file - " + path + " is missing..."
std::string reportMissingText(std::string_view path);

// The second panel of the status bar while a report is shown: "Report File: " + path.
std::string reportStatusText(std::string_view path);

// The line printed above the help text: "Date: " + date + "  Time: " + time.
std::string helpPrintDateLine(std::string_view date, std::string_view time);

}  // namespace hydrovet::viewer
