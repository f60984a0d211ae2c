/*
 * Loads one steady run from an HDF5 results file into SteadyResults and rejects any file that the
 * later checks could not use. readSteadyResults opens the file and runs four readers in a fixed
 * order: run facts and attributes, then the cross sections with their geometry, then a
 * profiles-by-sections table per quantity, then any structures. readResults and the ragged
 * geometry tables are checked against the section count that readSections fixes, so this order
 * cannot change. Each inconsistency becomes a ResultsFileError whose text names the file and
 * dataset, and errors from the HDF5 layer are rethrown as that type.
 */
#include "extract/hdf/results_file.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/hdf/h5_file.h"

#include <cmath>

namespace hydrovet::extract::hdf {

namespace {

// Dataset path under the cross-section results group, and whether the file must hold it.
struct QuantityInfo {
    const char* dataset;
    bool required;
};

// Entries are indexed by Quantity, so their order must follow the enum; the static_assert below
// checks only the count.
constexpr QuantityInfo kQuantities[] = {
    {"Water Surface", true},
    {"Energy Grade", true},
    {"Flow", true},
    {"Additional Variables/Flow Left OB", true},
    {"Additional Variables/Flow Channel", true},
    {"Additional Variables/Flow Right OB", true},
    {"Additional Variables/Critical Water Surface", true},
    {"Additional Variables/Hydraulic Depth Left OB", true},
    {"Additional Variables/Hydraulic Depth Channel", true},
    {"Additional Variables/Hydraulic Depth Right OB", true},
    {"Additional Variables/Conveyance Total", true},
    {"Additional Variables/Top Width Total", true},
    {"Additional Variables/Top Width Total including Ineffective", true},
    {"Additional Variables/Velocity Channel", true},
    {"Additional Variables/Encroachment Station Left", false},
    {"Additional Variables/Encroachment Station Right", false},
};
static_assert(std::size(kQuantities) == static_cast<std::size_t>(Quantity::Count));

// River and reach are compared without regard to case or surrounding blanks, while the station is
// only trimmed. The newline separator keeps "A B","C" apart from "A","B C".
std::string sectionKey(const std::string& river, const std::string& reach, const std::string& station)
{
    return common::toUpper(common::trim(river)) + "\n" + common::toUpper(common::trim(reach)) + "\n"
           + common::trim(station);
}

std::string locationText(const ResultsSection& s)
{
    return s.river + ", " + s.reach + ", RS " + s.stationText;
}

// A ragged table of the geometry copy: (start, count) per section in `info`, rows of
// `columns` values in `values`.
std::vector<std::vector<Point>> raggedPoints(const H5File& file, const std::string& info, const std::string& values,
                                             std::size_t sections)
{
    // One list per section, so a caller can index every section even when both datasets are
    // absent.
    std::vector<std::vector<Point>> points(sections);
    if (!file.exists(info) && !file.exists(values))
        return points;
    const auto index = file.readIntegers(info, 2);
    const auto data = file.readFloats(values, 2);
    // The info table needs one (start, count) row per section, and the value table needs a station
    // and a value column.
    if (index.rows() != sections || index.columns() < 2)
        throw ResultsFileError("the results file " + file.path() + ", dataset \"" + info + "\" has "
                               + std::to_string(index.rows()) + " rows for " + std::to_string(sections)
                               + " cross sections");
    if (data.columns() < 2)
        throw ResultsFileError("the results file " + file.path() + ", dataset \"" + values
                               + "\" has fewer than two columns");
    for (std::size_t s = 0; s < sections; ++s) {
        const auto start = index.at(s, 0);
        const auto count = index.at(s, 1);
        // Each row must lie within the value table: start 10 and count 5 need at least 15 value
        // rows.
        if (start < 0 || count < 0 || static_cast<std::size_t>(start + count) > data.rows())
            throw ResultsFileError("the results file " + file.path() + ", dataset \"" + info + "\": row "
                                   + std::to_string(s) + " points past the end of \"" + values + "\"");
        // Points keep their file order; column 0 gives the first coordinate and column 1 the
        // second.
        for (auto k = start; k < start + count; ++k)
            points[s].push_back({data.at(static_cast<std::size_t>(k), 0), data.at(static_cast<std::size_t>(k), 1)});
    }
    return points;
}

// NaN marks a value the file leaves blank and becomes an empty optional.
std::optional<float> present(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    return static_cast<float>(value);
}

// Runs first so that an unsteady, unknown or failed run is rejected before any table is read.
void readRunFacts(const H5File& file, SteadyResults& r)
{
    // A missing steady group gives a different message depending on whether unsteady results are
    // there instead.
    if (!file.exists(kSteadyOutput)) {
        if (file.exists("/Results/Unsteady"))
            throw ResultsFileError("the results file " + file.path()
                                   + " holds the results of an unsteady run (no group \"" + kSteadyOutput
                                   + "\"): only steady flow results can be reviewed");
        throw ResultsFileError("the results file " + file.path() + " holds no steady flow results (no group \""
                               + kSteadyOutput + "\"): the plan has not been run");
    }
    // An absent attribute reads as "", which fails the run-type test below.
    r.typeOfRun = file.stringAttribute(kSteadyOutput, "Type of Run").value_or("");
    if (r.typeOfRun != kSteadyRunType)
        throw ResultsFileError("the results file " + file.path() + ", attribute \"Type of Run\" of \"" + kSteadyOutput
                               + "\" is \"" + r.typeOfRun + "\": only a \"" + kSteadyRunType + "\" can be reviewed");
    r.solution = file.stringAttribute(kSteadySummary, "Solution").value_or("");
    // Any solution text that contains the success phrase is accepted; the rest of the text is not
    // checked.
    if (!common::contains(r.solution, "Finished Successfully"))
        throw ResultsFileError("the results file " + file.path() + ", attribute \"Solution\" of \"" + kSteadySummary
                               + "\" is \"" + r.solution + "\": the steady run did not finish successfully");
    // Descriptive attributes are optional and read as "" when absent.
    r.fileVersion = file.stringAttribute("/", "File Version").value_or("");
    r.unitsSystem = file.stringAttribute("/", "Units System").value_or("");
    r.planTitle = file.stringAttribute(kPlanInformation, "Plan Title").value_or("");
    r.planFile = file.stringAttribute(kPlanInformation, "Plan Filename").value_or("");
    r.geometryTitle = file.stringAttribute(kPlanInformation, "Geometry Title").value_or("");
    r.geometryFile = file.stringAttribute(kPlanInformation, "Geometry Filename").value_or("");
    r.flowTitle = file.stringAttribute(kPlanInformation, "Flow Title").value_or("");
    r.flowFile = file.stringAttribute(kPlanInformation, "Flow Filename").value_or("");
    r.frictionSlopeMethod = file.stringAttribute(kPlanParameters, "Friction Slope Average Method (XS)").value_or("");
    // Only a positive gravity from the file counts, and gravityFromFile records that it came from
    // the file.
    if (const auto g = file.numberAttribute(kPlanParameters, "Gravity"); g && *g > 0) {
        r.gravity = static_cast<float>(*g);
        r.gravityFromFile = true;
    } else if (r.unitSystem() == 2) {
        r.gravity = 9.81f;
    }
}

// Builds every section from the order dataset, then matches the geometry attributes, ground,
// Manning's n, ineffective areas and obstructions to it by index.
void readSections(const H5File& file, SteadyResults& r)
{
    const Records order = file.readRecords(kSectionOrder, {{"River", FieldKind::Text},
                                                           {"Reach", FieldKind::Text},
                                                           {"Station", FieldKind::Text}});
    // An empty order would leave later tables with nothing to match, so it is rejected here.
    if (order.count == 0)
        throw ResultsFileError("the results file " + file.path() + ", dataset \"" + kSectionOrder
                               + "\" lists no cross section");
    // The order dataset fixes the section count and index that every later table is checked
    // against.
    r.sections.resize(order.count);
    for (std::size_t s = 0; s < order.count; ++s) {
        ResultsSection& section = r.sections[s];
        section.river = order.texts[0][s];
        section.reach = order.texts[1][s];
        section.stationText = order.texts[2][s];
        section.station = stationNumber(section.stationText);
        // An asterisk anywhere in the station text marks the section as interpolated.
        section.interpolated = common::contains(section.stationText, "*");
    }

    const std::string attributes = std::string(kGeometrySections) + "/Attributes";
    const Records geometry = file.readRecords(
        attributes, {{"River", FieldKind::Text},
                     {"Reach", FieldKind::Text},
                     {"RS", FieldKind::Text},
                     {"Len Left", FieldKind::Number},
                     {"Len Channel", FieldKind::Number},
                     {"Len Right", FieldKind::Number},
                     {"Left Bank", FieldKind::Number},
                     {"Right Bank", FieldKind::Number},
                     {"Contr", FieldKind::Number},
                     {"Expan", FieldKind::Number},
                     {"Left Levee Sta", FieldKind::Number, false},
                     {"Left Levee Elev", FieldKind::Number, false},
                     {"Right Levee Sta", FieldKind::Number, false},
                     {"Right Levee Elev", FieldKind::Number, false},
                     {"Ineff Block Mode", FieldKind::Integer, false}});
    // Rows are matched to sections by position, so the counts must agree, and the loop below also
    // checks that each row names the same section.
    if (geometry.count != order.count)
        throw ResultsFileError("the results file " + file.path() + ": dataset \"" + attributes + "\" has "
                               + std::to_string(geometry.count) + " cross sections, dataset \"" + kSectionOrder
                               + "\" " + std::to_string(order.count));
    for (std::size_t s = 0; s < order.count; ++s) {
        ResultsSection& section = r.sections[s];
        if (sectionKey(geometry.texts[0][s], geometry.texts[1][s], geometry.texts[2][s])
            != sectionKey(section.river, section.reach, section.stationText))
            throw ResultsFileError("the results file " + file.path() + ": cross section " + std::to_string(s + 1)
                                   + " of dataset \"" + kSectionOrder + "\" is " + locationText(section)
                                   + ", of dataset \"" + attributes + "\" " + geometry.texts[0][s] + ", "
                                   + geometry.texts[1][s] + ", RS " + geometry.texts[2][s]);
        SectionGeometry& g = section.geometry;
        const auto& n = geometry.numbers;
        // Blank lengths, banks and coefficients read as 0.
        auto number = [&](std::size_t k) {
            const double v = n[k][s];
            return std::isnan(v) ? 0.0f : static_cast<float>(v);
        };
        g.lengthLeft = number(0);
        g.lengthChannel = number(1);
        g.lengthRight = number(2);
        g.leftBank = number(3);
        g.rightBank = number(4);
        g.contraction = number(5);
        g.expansion = number(6);
        g.leftLeveeStation = present(n[7][s]);
        g.leftLeveeElevation = present(n[8][s]);
        g.rightLeveeStation = present(n[9][s]);
        g.rightLeveeElevation = present(n[10][s]);
        // A levee is kept only when both its station and its elevation are present; a lone value
        // is dropped.
        if (!g.leftLeveeStation || !g.leftLeveeElevation)
            g.leftLeveeStation.reset(), g.leftLeveeElevation.reset();
        if (!g.rightLeveeStation || !g.rightLeveeElevation)
            g.rightLeveeStation.reset(), g.rightLeveeElevation.reset();
        g.ineffectiveMode = static_cast<int>(geometry.integers[0][s]);
    }

    const std::string base = kGeometrySections;
    // Both tables are read in full before the loop, which stores them and then requires at least
    // one ground point per section; Manning's n may be empty.
    const auto ground = raggedPoints(file, base + "/Station Elevation Info", base + "/Station Elevation Values",
                                     order.count);
    const auto manning = raggedPoints(file, base + "/Manning's n Info", base + "/Manning's n Values", order.count);
    for (std::size_t s = 0; s < order.count; ++s) {
        r.sections[s].geometry.ground = ground[s];
        r.sections[s].geometry.manning = manning[s];
        if (ground[s].empty())
            throw ResultsFileError("the results file " + file.path() + ", dataset \"" + base
                                   + "/Station Elevation Info\" gives no ground point for " + locationText(r.sections[s]));
    }

    const std::string ineffInfo = base + "/Ineffective Info";
    const std::string ineffBlocks = base + "/Ineffective Blocks";
    // Ineffective areas are optional as a whole: without both datasets every section keeps an
    // empty list.
    if (file.exists(ineffInfo) && file.exists(ineffBlocks)) {
        const auto index = file.readIntegers(ineffInfo, 2);
        const Records blocks = file.readRecords(ineffBlocks, {{"Left Sta", FieldKind::Number},
                                                              {"Right Sta", FieldKind::Number},
                                                              {"Elevation", FieldKind::Number},
                                                              {"Permanent", FieldKind::Integer, false}});
        // Same (start, count) layout as the ragged point tables, but pointing into rows of the
        // block records.
        if (index.rows() != order.count)
            throw ResultsFileError("the results file " + file.path() + ", dataset \"" + ineffInfo + "\" has "
                                   + std::to_string(index.rows()) + " rows for " + std::to_string(order.count)
                                   + " cross sections");
        for (std::size_t s = 0; s < order.count; ++s) {
            const auto start = index.at(s, 0);
            const auto count = index.at(s, 1);
            if (start < 0 || count < 0 || static_cast<std::size_t>(start + count) > blocks.count)
                throw ResultsFileError("the results file " + file.path() + ", dataset \"" + ineffInfo + "\": row "
                                       + std::to_string(s) + " points past the end of \"" + ineffBlocks + "\"");
            // A nonzero Permanent value makes the block permanent.
            for (auto k = start; k < start + count; ++k) {
                const auto i = static_cast<std::size_t>(k);
                r.sections[s].geometry.ineffective.push_back(
                    {static_cast<float>(blocks.numbers[0][i]), static_cast<float>(blocks.numbers[1][i]),
                     static_cast<float>(blocks.numbers[2][i]), blocks.integers[0][i] != 0});
            }
        }
    }
    // Blocked obstructions, stored as the ineffective areas are (written by HEC-RAS only for a
    // geometry that has them).
    const std::string obstructionInfo = base + "/Obstruction Info";
    // Obstruction blocks reuse the ineffective-area record type, with the permanent flag always
    // false.
    const std::string obstructionBlocks = base + "/Obstruction Blocks";
    if (file.exists(obstructionInfo) && file.exists(obstructionBlocks)) {
        const auto index = file.readIntegers(obstructionInfo, 2);
        const Records blocks = file.readRecords(obstructionBlocks, {{"Left Sta", FieldKind::Number},
                                                                    {"Right Sta", FieldKind::Number},
                                                                    {"Elevation", FieldKind::Number}});
        if (index.rows() != order.count)
            throw ResultsFileError("the results file " + file.path() + ", dataset \"" + obstructionInfo + "\" has "
                                   + std::to_string(index.rows()) + " rows for " + std::to_string(order.count)
                                   + " cross sections");
        for (std::size_t s = 0; s < order.count; ++s) {
            const auto start = index.at(s, 0);
            const auto count = index.at(s, 1);
            if (start < 0 || count < 0 || static_cast<std::size_t>(start + count) > blocks.count)
                throw ResultsFileError("the results file " + file.path() + ", dataset \"" + obstructionInfo
                                       + "\": row " + std::to_string(s) + " points past the end of \""
                                       + obstructionBlocks + "\"");
            for (auto k = start; k < start + count; ++k) {
                const auto i = static_cast<std::size_t>(k);
                r.sections[s].geometry.obstructions.push_back({static_cast<float>(blocks.numbers[0][i]),
                                                               static_cast<float>(blocks.numbers[1][i]),
                                                               static_cast<float>(blocks.numbers[2][i]), false});
            }
            // Stores the count from the index row, which equals the number of blocks just added.
            r.sections[s].geometry.obstructionCount = static_cast<int>(count);
        }
    }
}

// Each quantity becomes a table of profiles by sections, and a missing optional quantity keeps
// only its dataset path with no values.
void readResults(const H5File& file, SteadyResults& r)
{
    r.profileNames = file.readStrings(kProfileNames);
    // Without profile names there are no rows to size the tables by.
    if (r.profileNames.empty())
        throw ResultsFileError("the results file " + file.path() + ", dataset \"" + kProfileNames
                               + "\" names no profile");
    const std::size_t profiles = r.profileNames.size();
    const std::size_t sections = r.sections.size();
    // One table per Quantity, indexed the same way as kQuantities.
    r.tables.resize(static_cast<std::size_t>(Quantity::Count));
    for (std::size_t q = 0; q < r.tables.size(); ++q) {
        const QuantityInfo& info = kQuantities[q];
        const std::string dataset = std::string(kCrossSectionResults) + "/" + info.dataset;
        ResultTable& table = r.tables[q];
        table.dataset = dataset;
        // A missing optional dataset is skipped, while a missing required one fails in the read
        // below.
        if (!info.required && !file.exists(dataset))
            continue;
        const auto data = file.readFloats(dataset, 2);
        // Rows are profiles and columns are sections, in the order read by readSections.
        if (data.rows() != profiles || data.columns() != sections)
            throw ResultsFileError("the results file " + file.path() + ", dataset \"" + dataset + "\" has "
                                   + std::to_string(data.rows()) + " x " + std::to_string(data.columns())
                                   + " values, " + std::to_string(profiles) + " profiles x "
                                   + std::to_string(sections) + " cross sections expected");
        table.values.assign(profiles, std::vector<float>(sections));
        for (std::size_t p = 0; p < profiles; ++p)
            for (std::size_t s = 0; s < sections; ++s)
                table.values[p][s] = data.at(p, s);
    }
    // The values every check reads: a blank there means the run gave no result.
    for (Quantity q : {Quantity::WaterSurface, Quantity::EnergyGrade, Quantity::FlowTotal}) {
        // Only water surface, energy grade and total flow must be finite; NaN is allowed in the
        // other tables.
        const ResultTable& table = r.table(q);
        for (std::size_t p = 0; p < profiles; ++p)
            for (std::size_t s = 0; s < sections; ++s)
                if (!std::isfinite(table.at(p, s)))
                    throw ResultsFileError("the results file " + file.path() + ", dataset \"" + table.dataset
                                           + "\" has no value (NaN) for profile " + r.profileNames[p] + " at "
                                           + locationText(r.sections[s]));
    }
}

// A geometry with no structures dataset leaves the list empty; otherwise one entry is added per
// row in file order.
void readStructures(const H5File& file, SteadyResults& r)
{
    if (!file.exists(kGeometryStructures))
        return;
    const Records rows = file.readRecords(kGeometryStructures, {{"Type", FieldKind::Text},
                                                                {"River", FieldKind::Text},
                                                                {"Reach", FieldKind::Text},
                                                                {"RS", FieldKind::Text},
                                                                {"Upstream Distance", FieldKind::Number, false},
                                                                {"Weir Width", FieldKind::Number, false},
                                                                {"BR US Left Bank", FieldKind::Number, false},
                                                                {"BR US Right Bank", FieldKind::Number, false},
                                                                {"BR DS Left Bank", FieldKind::Number, false},
                                                                {"BR DS Right Bank", FieldKind::Number, false},
                                                                {"BR Contraction", FieldKind::Number, false},
                                                                {"BR Expansion", FieldKind::Number, false}});
    for (std::size_t k = 0; k < rows.count; ++k) {
        // The station number is parsed from the RS text in the same way as for cross sections.
        ResultsStructure s{rows.texts[0][k], rows.texts[1][k], rows.texts[2][k], rows.texts[3][k],
                           stationNumber(rows.texts[3][k])};
        const auto& n = rows.numbers;
        // Values are converted without replacing NaN, unlike section geometry, where blanks become
        // 0.
        auto f = [&](std::size_t field) { return static_cast<float>(n[field][k]); };
        s.upstreamDistance = f(0);
        s.width = f(1);
        s.upLeftBank = f(2);
        s.upRightBank = f(3);
        s.downLeftBank = f(4);
        s.downRightBank = f(5);
        s.contraction = f(6);
        s.expansion = f(7);
        r.structures.push_back(s);
    }
}

}  // namespace

// Both lookups index kQuantities directly, so q must be a real quantity below Count.
const char* quantityDataset(Quantity q)
{
    return kQuantities[static_cast<std::size_t>(q)].dataset;
}

bool quantityRequired(Quantity q)
{
    return kQuantities[static_cast<std::size_t>(q)].required;
}

// Returns 2 when the units text contains SI or METRIC in any case, and 1 for any other text,
// including an empty one.
int SteadyResults::unitSystem() const
{
    const std::string upper = common::toUpper(unitsSystem);
    return common::contains(upper, "SI") || common::contains(upper, "METRIC") ? 2 : 1;
}

// Reads the digits right after the marker prefix, or from the start of the text when the prefix is
// absent, and stops at the first non-digit such as a dot. A text with no leading digits gives "".
std::string SteadyResults::majorVersion() const
{
    const std::size_t at = fileVersion.find("HEC-RAS ");
    std::size_t k = at == std::string::npos ? 0 : at + 8;
    std::string digits;
    while (k < fileVersion.size() && fileVersion[k] >= '0' && fileVersion[k] <= '9')
        digits += fileVersion[k++];
    return digits;
}

float stationNumber(const std::string& text)
{
    return common::readSingle(text);
}

// The readers run in order, each depending on what came before it, and only a fully read file is
// returned. Errors from the HDF5 layer are rethrown as ResultsFileError with the same message.
SteadyResults readSteadyResults(const std::string& path)
{
    try {
        const H5File file = H5File::open(path);
        SteadyResults r;
        r.path = path;
        readRunFacts(file, r);
        readSections(file, r);
        readResults(file, r);
        readStructures(file, r);
        return r;
    } catch (const H5Error& e) {
        throw ResultsFileError(e.what());
    }
}

}  // namespace hydrovet::extract::hdf
