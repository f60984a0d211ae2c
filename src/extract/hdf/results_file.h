// What a HEC-RAS steady results file (PROJECT.pNN.hdf, HEC-RAS 5.0 and later) holds for this
// program, read whole and checked, without the check database:
//   - the kind of run ("Type of Run" of /Results/Steady/Output), the solution status, the
//     version, the units, the plan's titles and file names, gravity;
//   - the profile names and the plain cross sections in river order (upstream first) with
//     the results of each profile (float32 tables of profiles x sections);
//   - the geometry copy of each cross section: lengths, bank stations, coefficients, levees,
//     ground points, Manning's n values, ineffective flow areas, obstructions;
//   - the structures of the geometry copy (kind and location only: the file holds no
//     structure output).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hydrovet::extract::hdf {

// A results file this program cannot review; the text names the file and the dataset.
class ResultsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The groups and datasets read.
inline constexpr const char* kSteadyOutput = "/Results/Steady/Output";
inline constexpr const char* kSteadySummary = "/Results/Steady/Summary";
inline constexpr const char* kSectionOrder = "/Results/Steady/Output/Geometry Info/Cross Section Attributes";
inline constexpr const char* kProfiles = "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles";
inline constexpr const char* kProfileNames =
    "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles/Profile Names";
inline constexpr const char* kCrossSectionResults =
    "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles/Cross Sections";
inline constexpr const char* kAdditionalVariables =
    "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles/Cross Sections/Additional Variables";
inline constexpr const char* kGeometrySections = "/Geometry/Cross Sections";
inline constexpr const char* kGeometryStructures = "/Geometry/Structures/Attributes";
inline constexpr const char* kPlanInformation = "/Plan Data/Plan Information";
inline constexpr const char* kPlanParameters = "/Plan Data/Plan Parameters";
inline constexpr const char* kSteadyRunType = "Steady Flow Analysis";

// The results of one quantity: values[profile][section], NaN where HEC-RAS wrote a blank.
struct ResultTable {
    std::string dataset;  // full path, for messages
    std::vector<std::vector<float>> values;
    float at(std::size_t profile, std::size_t section) const { return values[profile][section]; }
};

// The quantities read per profile and section.
enum class Quantity {
    WaterSurface,
    EnergyGrade,
    FlowTotal,
    FlowLeft,
    FlowChannel,
    FlowRight,
    CriticalWaterSurface,
    HydraulicDepthLeft,
    HydraulicDepthChannel,
    HydraulicDepthRight,
    ConveyanceTotal,
    TopWidthActive,          // "Top Width Total": the active flow, without ineffective areas
    TopWidthWithIneffective, // "Top Width Total including Ineffective"
    VelocityChannel,
    EncroachmentLeft,        // absent when the plan has no encroachment
    EncroachmentRight,
    Count
};

// The dataset of a quantity, relative to the cross-section results ("Water Surface",
// "Additional Variables/Flow Left OB" ...).
const char* quantityDataset(Quantity q);
// Whether a results file must hold the quantity (the encroachment stations need not).
bool quantityRequired(Quantity q);

struct Point {
    float station = 0.0f;
    float value = 0.0f;  // elevation, or Manning's n
};

struct IneffectiveArea {
    float left = 0.0f;
    float right = 0.0f;
    float elevation = 0.0f;
    bool permanent = false;
};

struct SectionGeometry {
    float lengthLeft = 0.0f, lengthChannel = 0.0f, lengthRight = 0.0f;
    float leftBank = 0.0f, rightBank = 0.0f;
    float contraction = 0.0f, expansion = 0.0f;
    std::optional<float> leftLeveeStation, leftLeveeElevation, rightLeveeStation, rightLeveeElevation;
    int ineffectiveMode = 0;  // 0 normal (left and right areas), other: blocked areas
    std::vector<Point> ground;
    std::vector<Point> manning;
    std::vector<IneffectiveArea> ineffective;
    std::vector<IneffectiveArea> obstructions;  // blocked obstructions (never permanent)
    int obstructionCount = 0;
};

struct ResultsSection {
    std::string river;
    std::string reach;
    std::string stationText;  // as HEC-RAS writes it: "5.875*", "84816."
    float station = 0.0f;     // its number
    bool interpolated = false;
    SectionGeometry geometry;
};

struct ResultsStructure {
    std::string kind;  // the geometry copy's type ("Bridge", "Culvert", "Inline", "Lateral" ...)
    std::string river;
    std::string reach;
    std::string stationText;
    float station = 0.0f;
    // Of the geometry copy, NaN where it gives none: the distance from the upstream section, the
    // deck or weir width, the bank stations of the upstream and downstream internal sections,
    // the coefficients of the opening.
    float upstreamDistance = 0.0f, width = 0.0f;
    float upLeftBank = 0.0f, upRightBank = 0.0f, downLeftBank = 0.0f, downRightBank = 0.0f;
    float contraction = 0.0f, expansion = 0.0f;
};

struct SteadyResults {
    std::string path;
    std::string fileVersion;   // "HEC-RAS 6.5 February 2024"
    std::string unitsSystem;   // "US Customary", "SI Units"
    std::string typeOfRun;     // "Steady Flow Analysis"
    std::string solution;      // "Steady Finished Successfully"
    std::string planTitle, planFile, geometryTitle, geometryFile, flowTitle, flowFile;
    std::string frictionSlopeMethod;  // "Average Conveyance" ...; empty when absent
    float gravity = 32.174f;
    bool gravityFromFile = false;
    std::vector<std::string> profileNames;
    std::vector<ResultsSection> sections;
    std::vector<ResultTable> tables;  // by Quantity; an absent optional one has no values
    std::vector<ResultsStructure> structures;

    const ResultTable& table(Quantity q) const { return tables[static_cast<std::size_t>(q)]; }
    bool has(Quantity q) const { return !table(q).values.empty(); }
    // 1 for US Customary units, 2 for SI.
    int unitSystem() const;
    // The major version: the first digits after "HEC-RAS " ("6" for "HEC-RAS 6.5 February 2024").
    std::string majorVersion() const;
};

// Reads and checks the results file at `path`. Throws ResultsFileError, naming the file and the
// dataset, for a file that is missing or not HDF5, a run that is not a steady one, a run that did
// not finish, a missing or misshapen dataset, a section order that differs from the geometry
// copy's, and a water surface, energy grade or flow that is blank (NaN) for some profile and
// section.
SteadyResults readSteadyResults(const std::string& path);

// The number of a station text: "5.875*" gives 5.875, "84816." 84816.
float stationNumber(const std::string& text);

}  // namespace hydrovet::extract::hdf
