/*
 * Turns a report's raw bytes into display text and builds the viewer's fixed strings:
 * loadReportText reads the whole file as bytes and passes them to decodeReportText, which decodes
 * Windows-1252 and makes every line end a single LF.
 */
#include "viewer/report_view.h"

#include <fstream>
#include <iterator>

#include "common/text.h"

namespace hydrovet::viewer {

QString decodeReportText(std::string_view bytes) {
    QString text = common::fromCp1252(bytes);
    // CR LF is replaced first; replacing lone CR first would turn "a\r\nb" into "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<QString> loadReportText(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing path or a directory gives nothing; the error_code overload keeps this check from
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
    }
    return decodeReportText(bytes);
}

std::string reportMissingText(std::string_view path) {
    return "The file - " + std::string(path) + " is missing...";
}

std::string reportStatusText(std::string_view path) {
    return "Report File: " + std::string(path);
}

std::string helpPrintDateLine(std::string_view date, std::string_view time) {
    return "Date: " + std::string(date) + "  Time: " + std::string(time);
}

}  // namespace hydrovet::viewer
