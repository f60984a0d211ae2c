// A generator of HEC-RAS steady-flow projects of any size, for end-to-end runs and speed
// measurements: project, plan with floodway encroachments, geometry, steady flow and the
// detailed report in the layout of HEC-RAS 3.1 and later, ending with the "Profile Output
// Table - HYDROVET". The model is one river of one or more reaches joined at junctions, with
// realistic ground lines (50 to 300 points a section), levees and ineffective flow areas, and,
// every K-th location, a structure: a bridge, a culvert, an inline weir with a gate and a
// multiple opening (a bridge and a culvert group), in this cycle. With two or more profiles the
// plan encroaches the floodway profile by method 1 at every cross section and structure; the
// report prints one encroachment table per profile after the first, in plan order.
//
// The output is deterministic (fixed seed) and streamed: every value of a location is derived
// from the location's index, so nothing but the list of locations is held in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hydrovet::bench {

struct ModelOptions {
    int sections = 40;          // plain cross sections (structures come on top)
    int profiles = 3;           // the last one is the floodway profile "FW" when there are two or more
    int reaches = 2;            // reaches of the river, joined at junctions
    int structureEvery = 10;    // a structure after every K-th cross section; 0: none
    std::string baseName = "gen";   // DIR/<baseName>.prj, .p01, .g01, .f01, .rep
    std::string riverName = "Gen Creek";
    std::string title = "Generated model";
    std::uint64_t seed = 20101;
    // Off: every section has the same loss coefficients (0.1 and 0.3, 0.3 and 0.5 in structure
    // openings) and n values from a narrow set. On: the n values, the loss coefficients of plain
    // sections, of the sections bounding a structure and of the opening sections, and the top
    // width of each bridge opening vary from section to section (drawn from the seed), including
    // values a reviewer would question.
    bool varyRoughness = false;
    // The bundled example's study (exampleOptions): profiles "100yr", "10yr", "50yr" and "FW", the
    // first the 1 % flood and the floodway carrying its discharge with a surcharge under 1 ft; loss
    // coefficients of 0.3 and 0.5 at the sections about structures, ineffective flow areas at
    // the sections either side of each opening, a culvert of three barrels; and a handful of
    // deliberate faults, each at a river station of its own (examples/creek/README.md).
    bool exampleStudy = false;
};

// What a generation wrote.
struct ModelSummary {
    long crossSections = 0;
    long bridges = 0;
    long culverts = 0;
    long inlineStructures = 0;
    long multipleOpenings = 0;
    long reportLines = 0;
    // Rows the report must give: cs rows (= hydrovet rows).
    long csRows = 0;
};

// The bundled example: two reaches of eight cross sections, four profiles (the first the 1 %
// flood, the last the floodway), one structure of each kind, the example study.
ModelOptions exampleOptions();

// Writes the five files into `dir` (created when missing). Returns false with `error` set when a
// file cannot be written or the options are out of range (sections 2 .. 90000, profiles 1 .. 20,
// reaches 1 .. sections / 2, structureEvery 0 or above).
bool writeModel(const ModelOptions& options, const std::filesystem::path& dir, ModelSummary& summary,
                std::string& error);

// Writes the steady results file of the same model, DIR/<baseName>.p01.hdf, in the layout of
// HEC-RAS 6.5 through the HDF5 library: the plain cross sections with the values the report
// prints for them, the geometry copy (attributes, ground points, n values, ineffective areas),
// the structures (kind and location; a results file holds no structure output). False with
// `error` set when it cannot be written.
bool writeResultsFile(const ModelOptions& options, const std::filesystem::path& dir, std::string& error);

}  // namespace hydrovet::bench
