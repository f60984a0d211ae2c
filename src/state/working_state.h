// The program-wide working state: the open project's files, the persisted settings, the
// progress of the work, the profile choice, the facts of the HEC-RAS run and the report facts
// the report reader keeps for the checks. The application object owns one instance and passes
// it by reference; it starts empty (strings empty, numbers zero). It sits below every layer that
// reads it (extraction, checks, selection, the front ends) and includes nothing of theirs; it keeps
// the namespace of the application shell that owns it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hydrovet::app {

// A fixed list numbered from 1, as the program numbers recent projects and selected profiles.
template <typename T, std::size_t N>
class OneBased {
public:
    T& operator[](std::size_t k) { return items_.at(k - 1); }
    const T& operator[](std::size_t k) const { return items_.at(k - 1); }
    static constexpr std::size_t size() { return N; }
    void fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::array<T, N> items_{};
};

struct JunctionLength {
    std::string key;  // junction name, "|", the row's text
    float length = 0.0f;
};

struct WsEgChange {
    std::string key;  // river "=" reach "=" station
    std::string profile;
};

struct BoundaryCondition {
    std::string stream;  // river "," reach
    std::string profile;
    std::string upstream;
    std::string downstream;
};

struct LateralStructure {
    std::string river;
    std::string reach;
    float station = 0.0f;
    int wsCriteria = -9999;  // -9999 until the geometry reader sets it; 0: weir flow from the energy grade
    std::string type;        // "Lateral Weirs" or "Lateral Weir Rating Curve"
};

struct SectionLocation {
    std::string river;
    std::string reach;
    float station = 0.0f;
};

struct StructureLocation {
    std::string river;
    std::string reach;
    float station = 0.0f;
    std::string kind;  // as the results file names it: "Bridge", "Culvert", "Inline" ...
};

// Facts of the HEC-RAS run that the readers keep for the checks; replaced by every extraction.
// Lists keep the report's order (entry 0 is the first).
struct ReportFacts {
    std::string flowRegime;
    float wsTolerance = 0.0f;
    float criticalDepthTolerance = 0.0f;
    float maxIterations = 0.0f;
    float maxDifferenceTolerance = 0.0f;
    float flowToleranceFactor = 0.0f;
    std::string equalConveyance;
    std::string frictionSlopeMethod;
    std::vector<JunctionLength> junctionLengths;
    std::vector<WsEgChange> wsEgChanges;
    std::vector<BoundaryCondition> boundaryConditions;
    std::vector<LateralStructure> lateralStructures;
    std::vector<SectionLocation> interpolatedSections;
    int structureCount = 0;
    std::vector<SectionLocation> permanentIneffSections;
    // The structures of a results file's geometry copy (bridges, culverts, inline structures,
    // multiple openings), in its order; the file holds no output of them. Empty after a report.
    std::vector<StructureLocation> structuresWithoutOutput;
    // Facts of the run that the files read did not give (an extraction from a results file
    // without the text plan or flow file beside it, ...), one text each; the check reports
    // name them instead of judging a value nobody read.
    std::vector<std::string> unknownFacts;
    // False when no file gave the plan's encroachment methods (a results file without its text
    // plan file): the floodway check then judges no method.
    bool encroachmentMethodsKnown = true;
};

// Where an extraction reads the results of the run: the detailed text report, or the steady
// results file HEC-RAS writes beside the project (PROJECT.pNN.hdf).
enum class DataSource { Report, Results };

struct WorkingState {
    // Application directory: where check.mdb and the message and help files live.
    std::filesystem::path appDir;
    // False when this instance could not create its lock file in the application directory:
    // another instance could use the check database unnoticed, so it is not emptied at exit.
    bool databaseLocked = true;

    // Project and files.
    std::string projectFile;  // full path of the open .prj; empty when no project is open
    std::string projectBase;  // projectFile without its last three characters (ends in the dot)
    std::string planFile;
    std::string geometryFile;
    std::string flowFile;
    std::string currentReportFile;
    DataSource dataSource = DataSource::Report;  // what the next extraction reads
    std::string resultsFile;     // the current plan's results file, when dataSource is Results
    std::string dataSourceFile;  // the file the extracted data came from; every check report names it
    std::string hecRasPath;
    std::string defaultDir;
    OneBased<std::string, 4> recentProjects;  // "no" marks a free entry

    // Progress of the work.
    std::int16_t workStage = 0;
    bool extractionFailed = false;
    // The last extraction stopped because the reviewer asked it to; the check database was left
    // as it was before that extraction began.
    bool extractionCancelled = false;
    bool reportFileReady = false;

    // Profile choice.
    std::int16_t naturalProfile = 0;
    std::int16_t floodwayProfile = 0;
    std::string naturalProfileName;
    std::string floodwayProfileName;
    OneBased<std::int16_t, 5> selectedProfiles;  // packed from entry 1; 0 marks a free entry
    OneBased<std::string, 5> selectedProfileNames;
    bool multipleProfileMode = false;
    bool profileSelectionDone = false;
    float allowableSurcharge = 0.0f;  // 0 means not yet chosen

    // Facts of the HEC-RAS run.
    std::int16_t profileCount = 0;
    std::vector<std::string> profileNames;  // report order; profileNameCount is its size
    std::vector<bool> profileEncroached;    // entry k-1 for profile k
    std::int16_t unitSystem = 0;            // 1 English, 2 SI, 0 before a report declared its units
    std::string hecRasMajorVersion;         // one character

    ReportFacts facts;

    int profileNameCount() const { return static_cast<int>(profileNames.size()); }
    std::string hecRasReportFile() const { return projectBase.empty() ? std::string() : projectBase + "rep"; }
    std::filesystem::path checkDatabasePath() const { return appDir / "check.mdb"; }
};

}  // namespace hydrovet::app
