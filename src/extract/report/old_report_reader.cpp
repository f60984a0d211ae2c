/*
 * Reads a detailed report in the older layout with one loop over its lines. Each line goes through
 * a fixed series of tests; a test that opens a block hands the current line to a block reader,
 * which reads on and leaves the block's last line in place for the tests that follow. Location
 * titles carry the river on the title line, so they have their own reader, while the other blocks
 * go to the readers shared with the current layout. getOldReportData passes this loop and the
 * older table rules to readReport.
 */
#include "extract/report/old_report_reader.h"

#include "common/text.h"
#include "extract/progress.h"
#include "extract/report/cross_section_block.h"
#include "extract/report/plan_summary.h"
#include "extract/report/profile_table.h"
#include "extract/report/report_reader.h"
#include "extract/report/report_text.h"
#include "extract/report/structure_blocks.h"
#include "hecras/version.h"

#include <array>

namespace hydrovet::extract {

using common::contains;
using common::field;
using common::startsWith;
using common::trim;

namespace {


// The block titles with river of the older layout.
constexpr std::array<std::string_view, 5> kOlderTitles{
    "CROSS SECTION          RIVER", "MULTIPLE OPENING       RIVER", "BRIDGE                 RIVER",
    "CULVERT                RIVER", "INLINE WEIR            RIVER",
};

// Columns of the encroachment table: method in 27-32, value1 in 33-40, value2 in 41-48.
EncroachmentColumns olderEncroachmentColumns()
{
    EncroachmentColumns columns;
    columns.method = {27, 6};
    columns.value1 = {33, 8};
    columns.value2 = {41, 8};
    return columns;
}

// The rules of the older profile output table: rows as read, "Lat. Weir" and "Lat. RC" only,
// no profile column.
TableRules olderTableRules()
{
    TableRules rules;
    rules.replaceDoubleStar = false;
    rules.latStruct = false;
    rules.olderRowShapes = true;
    return rules;
}

void dispatchOlderKey(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                      std::string& line)
{
    // Structure description keys are tried first, so a key they match never reaches the later
    // tests; the plan, geometry and flow file keys are recognised and ignored.
    if (isStructureDescriptionKey(key))
        structureDescription(key, lines, state, out, line);  // structures: description blocks
    else if (key == "Plan File" || key == "Geometry File" || key == "Flow File")
        return;
    else if (key == "RS      Profile")
        readEncroachmentTable(lines, state, out, line, olderEncroachmentColumns());
    else if (isOlderLocationTitleKey(key))
        readOlderLocationTitle(key, lines, state, out, line);
    else if (isOlderStructureOutputKey(key))
        structureOutputOlder(key, lines, state, out, line);  // structures: output blocks
    else if (key == "Station Elevation Data")
        readStationElevation(lines, state, out, line);
    else if (key == "Manning's n Values")
        readManningValues(lines, state, out, line);
    else if (key == "Bank Sta")
        readBankStations(lines, state, out, line);
    else if (key == "CROSS SECTION OUTPUT")
        readOlderCrossSectionOutput(lines, state, out, line);
    else if (key == "SUMMARY OF CONTRACTION A")
        readContractionSummary(lines, state, out, line, {19, 12});  // station right-aligned in 19-30
}

}  // namespace

bool isOlderLocationTitleKey(std::string_view key)
{
    for (const auto title : kOlderTitles)
        if (key == title)
            return true;
    return false;
}

void readOlderLocationTitle(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                            std::string& line)
{
    if (key == kOlderTitles[0]) {
        crossSectionTitle(state);
    } else {
        // The previous kind is kept before structureTitleOlder replaces it.
        state.previousStructureKind = state.structureKind;
        structureTitleOlder(key, state);  // structures: kind, description values, resets
    }

    // Read before need replaces line with the next one; field takes a start column and a width, so
    // this is columns 30-79.
    const std::string river = trim(field(line, 30, 50));
    lines.need(line, "the location (the line after \"" + key + ":\")");
    const std::string reach = trim(field(line, 7, 20));
    beginLocation(state, out, river, reach, singleAt(line, 30, 10));
    // Set after beginLocation, so the first output block of this location becomes profile 1.
    state.locationProfileNumber = 0;
}

void readOlderHeaderCounts(LineSource& lines, ReaderState& state, std::string& line)
{
    const std::size_t colon = line.rfind(':');
    // Without a colon the whole line is used; the next two lines are appended with no separator,
    // and a missing line throws ReportEnded.
    std::string text = colon == std::string::npos ? line : line.substr(colon + 1);
    for (int k = 0; k < 2; ++k) {
        lines.need(line, "the header counts");
        text += line;
    }
    // From the end: bridges, inline structures, culverts, multiple openings, cross sections.
    std::array<int, 5> values{};
    for (int& value : values) {
        // lastInStr gives a 1-based position, 0 when no "=" is left; from then on this and every
        // remaining count is 0, since the text no longer changes. If the last "=" stands at
        // position 40, the count is read from columns 41-48 and the text is cut to its first 39
        // characters, dropping that "=" and all after it.
        const int at = lastInStr(text, "=");
        if (at == 0) {
            value = 0;
            continue;
        }
        value = integerAt(text, at + 1, 8);
        text = trim(text.substr(0, static_cast<std::size_t>(at - 1)));
    }
    auto& header = state.header;
    header.bridges = values[0];
    header.inlineStructures = values[1];
    header.culverts = values[2];
    header.multipleOpenings = values[3];
    header.crossSections = values[4];
    state.headerTaken = true;
    state.working.facts.structureCount =
        header.bridges + header.inlineStructures + header.multipleOpenings + header.culverts;
}

CrossSectionOutputLayout olderCrossSectionOutputLayout()
{
    // The real 3.0.1 reports put a star line right after the title and the fifteen value lines
    // after it, as the current layout does: the values stand on lines 2 to 16 of the block.
    CrossSectionOutputLayout layout = crossSectionOutputLayout(1);
    layout.titleColumn = 32;
    layout.titleWidth = 20;
    return layout;
}

void readOlderCrossSectionOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    const CrossSectionOutput output = parseCrossSectionOutput(lines, line, olderCrossSectionOutputLayout());
    ++state.locationProfileNumber;
    // previousStation is still kNoStation only while the report's first location is read, so the
    // names come from that location's output blocks alone.
    if (state.previousStation == kNoStation)
        state.working.profileNames.push_back(output.title);
    writeCrossSectionRow(state, out, output, state.locationProfileNumber);
    // The structure outputs number their profiles by the previous output block's title and name.
    state.previousOutputTitle = output.title;
    state.previousOutputName.clear();
}

bool readOldReportLines(LineSource& lines, ReaderState& state, ReportStatements& out, platform::Ui& ui)
{
    std::string line;
    ReadProgress progress(ui);
    while (lines.next(line)) {
        progress.tick(lines.lineNumber(), lines.bytesRead(), lines.size());

        // On the second line, the text after "Version" is trimmed and only its first character
        // kept as the major version; an empty text gives an empty version.
        if (lines.lineNumber() == 2) {
            const std::size_t at = line.find("Version");
            if (at != std::string::npos) {
                const std::string version = trim(std::string_view(line).substr(at + 7));
                state.working.hecRasMajorVersion = version.substr(0, version.empty() ? 0 : 1);
            }
        }

        if (startsWith(line, "Project in")) {
            if (contains(line, "English units"))
                state.working.unitSystem = 1;
            else if (contains(line, "Metric units"))
                state.working.unitSystem = 2;
            else
                state.working.unitSystem = 0;
        }

        // Every test below works on the same line variable: a block reader that fires may advance
        // it, and each later test in this pass then sees the last line that reader read.
        if (startsWith(line, "Number of Bridge Coefficient Sets ="))
            bridgeCoefficientSets(lines, state, out, line);  // structures: coefficient sets

        readLocationFlags(line, state);

        if (startsWith(line, " Weir Embankment Coordinates    num ="))
            weirEmbankment(lines, state, out, line);  // structures: weir embankment
        if (startsWith(line, "INLINE WEIR GATE"))
            gateGroup(lines, state, out, line);  // structures: gate groups (name in columns 17-46)

        readPlanSummaryLines(lines, state, line);

        if (startsWith(line, "Number of Culverts ="))
            culvertCount(lines, state, out, line);  // structures: culvert table

        const std::string key = lineKey(line, false);
        // The key was taken before the header counts are read, so the dispatch below still uses
        // the key of the line that opened this pass.
        if (key == "Number of")
            readOlderHeaderCounts(lines, state, line);

        dispatchOlderKey(key, lines, state, out, line);

        // Tested on the current line, which may be the last line of a block read in this pass.
        if (field(line, 1, 31) == "Profile Output Table - HYDROVET")
            return true;
    }
    return false;
}

int getOldReportData(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath,
                     std::string* failureText)
{
    ReportReading reading;
    reading.procedure = "getOldReportData";
    reading.loop = &readOldReportLines;
    reading.tableRules = olderTableRules();
    reading.olderLayout = true;
    return readReport(state, ui, reportPath, failureText, reading);
}

bool usesCurrentReportReader(const std::string& version)
{
    return hecras::reportLayoutForVersion(version) == hecras::ReportLayout::Current;
}

int readReportOfVersion(app::WorkingState& state, platform::Ui& ui, const std::string& version,
                        const std::string& reportPath, std::string* failureText)
{
    // Any version that reportLayoutForVersion does not map to the current layout goes to the older
    // reader.
    return usesCurrentReportReader(version) ? getReportData(state, ui, reportPath, failureText)
                                            : getOldReportData(state, ui, reportPath, failureText);
}

}  // namespace hydrovet::extract
