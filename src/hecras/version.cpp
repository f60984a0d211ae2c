/*
 * Reads the HEC-RAS version from a detailed report's second line and maps a version text to one of
 * the two report layouts. getHecRasVersion clears the stored major version first, so every early
 * return leaves it empty. reportLayoutForVersion compares major and minor as numbers through
 * readDigits.
 */
#include "hecras/version.h"

#include "common/line_reader.h"
#include "common/text.h"

namespace hydrovet::hecras {

std::string getHecRasVersion(app::WorkingState& state, const std::string& reportPath) {
    state.hecRasMajorVersion.clear();
    common::LineReader in = common::LineReader::open(reportPath);
    std::string first;
    std::string line;
    try {
        // The first line is read only to reach the second one.
        if (!in.next(first) || !in.next(line)) return {};
    } catch (const common::LineTooLong&) {
        return {};  // no version: the reader that follows refuses the line, naming it
    }
    const std::size_t at = line.find("Version");
    if (at == std::string::npos) return {};
    std::string version = common::trim(std::string_view(line).substr(at + 7));
    version = version.substr(0, version.find(' '));
    // Only the first character is kept, so "10.0" gives "1".
    state.hecRasMajorVersion = version.substr(0, version.empty() ? 0 : 1);
    return version;
}

namespace {

// The digits at `pos` as a number (saturating), and how many there were.
std::size_t readDigits(const std::string& s, std::size_t pos, long& value) {
    std::size_t n = 0;
    value = 0;
    while (pos + n < s.size() && s[pos + n] >= '0' && s[pos + n] <= '9') {
        // Past a million the value stops growing, so a long run of digits cannot overflow; the
        // count still covers every digit.
        if (value < 1000000) value = value * 10 + (s[pos + n] - '0');
        ++n;
    }
    return n;
}

}  // namespace

ReportLayout reportLayoutForVersion(const std::string& version) {
    long major = 0;
    const std::size_t majorDigits = readDigits(version, 0, major);
    if (majorDigits == 0) return ReportLayout::Older;
    long minor = 0;
    // The minor is read only after a dot that directly follows the major. "3.1" gives 3 and 1
    // (current). "3" leaves the minor at 0 (older).
    if (majorDigits < version.size() && version[majorDigits] == '.') readDigits(version, majorDigits + 1, minor);
    if (major != 3) return major > 3 ? ReportLayout::Current : ReportLayout::Older;
    return minor >= 1 ? ReportLayout::Current : ReportLayout::Older;
}

}  // namespace hydrovet::hecras
