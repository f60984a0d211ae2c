/*
 * Builds a deterministic river model from ModelOptions and writes it as text project, plan, flow,
 * geometry and report files, plus an HDF5 results file. buildModel lays out the ordered list of
 * cross sections and structures once. Every other value (ground, roughness, hydraulics,
 * encroachments) is recomputed on demand from a location's index or station and the seed, so the
 * same options give the same numbers on every call. The writers walk model.locations from upstream
 * to downstream, and structure code reads the entries just before and after a structure, so each
 * structure must sit between two cross sections of its own reach. writeModel checks the options
 * and runs the text writers; writeResultsFile writes the HDF5 file on its own and turns a thrown
 * exception into an error message.
 */
#include "genmodel/model_generator.h"
#include "genmodel/h5_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <memory>
#include <optional>
#include <vector>

namespace hydrovet::bench {

namespace fs = std::filesystem;

namespace {

// ---- Text helpers ----

std::string padRight(const std::string& s, std::size_t width)
{
    // Text already at or over the width is returned whole, never cut, so an over-long value widens
    // its column instead of losing characters; padRight("ab", 4) gives "ab" followed by two
    // blanks.
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string padLeft(const std::string& s, std::size_t width)
{
    // Right-aligns by prepending blanks: padLeft("1.5", 6) gives three blanks then "1.5"; like
    // padRight it never truncates.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string fixed(double value, int decimals)
{
    char buffer[64];
    // The %.*f form takes its precision from `decimals`, and snprintf never writes past the
    // 64-byte buffer, truncating an over-long result instead.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string f2(double value) { return fixed(value, 2); }

// HEC-RAS prints coefficients without a leading zero (".035").
std::string coefficient(double value)
{
    // Rounds to three decimals, then strips trailing zeros, a bare trailing point and a leading
    // zero before the point. For example, 0.035 gives "0.035" then ".035"; 0.1 gives "0.100", then
    // "0.1", then ".1"; 1.0 gives "1"; and 0 gives "0.000" then "0", which keeps its zero because
    // the leading-zero rule needs a '.' as the second character.
    std::string text = fixed(value, 3);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        text.erase(0, 1);
    return text.empty() ? "0" : text;
}

// A number with at most three decimals, without trailing zeros ("0.3").
std::string decimal(double value)
{
    // Same trimming, but keeps the leading zero. fixed always prints a point here, so the zero
    // loop stops at it: 10.0 gives "10.000", then "10.", then "10", and 0.3 gives "0.3".
    std::string text = fixed(value, 3);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Lines ending with CR LF, written through a large buffer.
class LineFile {
public:
    // The 1 MiB buffer is handed to the filebuf before the file is opened. buffer_ is declared
    // before file_, so it is constructed first and destroyed last, and it outlives the flush the
    // stream does when it is destroyed.
    explicit LineFile(const fs::path& path) : buffer_(1 << 20)
    {
        file_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        // Binary mode writes the explicit CR LF from line() without newline translation on any
        // platform; trunc replaces an earlier file of the same name.
        file_.open(path, std::ios::binary | std::ios::trunc);
    }
    // Checked right after construction, it tells whether the open succeeded; writeReport stops
    // early on false, while the other writers rely on close().
    bool ok() const { return file_.good(); }
    void line(const std::string& text)
    {
        file_ << text << "\r\n";
        // Counts every line, blanks included; writeReport copies the count into
        // ModelSummary::reportLines.
        ++lines_;
    }
    void blank() { line(""); }
    long lines() const { return lines_; }
    bool close()
    {
        // A failed open or a failed write has already set failbit, and closing flushes the buffer,
        // so this one result covers open, write and flush failures alike.
        file_.close();
        return !file_.fail();
    }

private:
    std::vector<char> buffer_;
    std::ofstream file_;
    long lines_ = 0;
};

// ---- Deterministic numbers ----

std::uint64_t mix(std::uint64_t x)
{
    // A fixed chain of add, xor-shift and multiply steps that spreads every input bit over the
    // output. Random uses it both to seed and to advance its state, so equal (seed, stream) pairs
    // always give equal sequences.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

class Random {
public:
    // The stream number is mixed before it meets the seed. Neighbouring streams such as index*7+1
    // and index*7+2 therefore start from widely different states.
    Random(std::uint64_t seed, std::uint64_t stream) : state_(mix(seed ^ mix(stream))) {}
    double uniform()  // [0, 1)
    {
        state_ = mix(state_);
        // The top 53 bits scaled by 1/2^53 (9007199254740992) give a double in [0, 1), and each
        // step is exactly representable.
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // Inclusive at both ends: integer(50, 300) scales uniform() by 251 and truncates, so every
    // value from 50 through 300 is possible. low must not exceed high.
    int integer(int low, int high) { return low + static_cast<int>(uniform() * (high - low + 1)); }

private:
    std::uint64_t state_;
};

// One of `choices`, each equally likely.
template <class Choices>
const typename Choices::value_type& pick(Random& random, const Choices& choices)
{
    // choices must not be empty: a 13-entry array gives integer(0, 12), which is always a valid
    // index. Each call consumes one draw from `random`.
    return choices[static_cast<std::size_t>(random.integer(0, static_cast<int>(choices.size()) - 1))];
}

// ---- The model ----

// Streams of the varied values, apart from those of the ground and the hydraulics.
constexpr std::uint64_t kVaryStream = 0x5EC7000000000ULL;
// Added to kVaryStream for the structure streams in openingOf, which add the station; the section
// streams in sectionOf add only the index, so this offset keeps the two families apart.
constexpr std::uint64_t kStructureStream = 0x100000000ULL;

// Every kind except CrossSection is a structure, which buildModel places 50 ft below the cross
// section before it.
enum class Kind { CrossSection, Bridge, Culvert, Inline, MultipleOpening };

// One entry of Model::locations, listed from upstream to downstream. buildModel fills every field,
// and sectionOf, the hydraulics functions and all writers only read them.
struct Location {
    Kind kind = Kind::CrossSection;
    int reach = 0;        // index of the reach
    long station = 0;     // river station (integer feet)
    long index = 0;       // cross sections: index among the cross sections; structures: index of the section upstream
    // Set on the final cross section of each reach. sectionOf zeroes its reach lengths there, and
    // buildModel never places a structure after it.
    bool lastOfReach = false;
    bool boundsStructure = false;  // cross sections: one of the two sections on either side of a structure
    // Cross sections: bit n set when the section is Section n (1 downstream ... 4 upstream) of a
    // structure, and whether it is Section 2 or 3 of a structure with an opening (not an inline weir).
    unsigned sectionNumbers = 0;
    // Set by buildModel for Sections 2 and 3 of a bridge, culvert or multiple opening. In the
    // example study it decides which sections get ineffective flow areas.
    bool besideOpening = false;
    // Set for Sections 2 and 3 of a multiple opening only. sectionOf then splits the right-hand
    // area around the culvert.
    bool besideMultipleOpening = false;
};

// The example study's deliberate faults, each at a river station of its own.
namespace fault {
// Each constant is matched against Location::station, so it only acts where the model has a
// location at that station. With exampleOptions, sections run from 1600 down to 100 in steps of
// 100, and the structures sit at 1350, 1050, 550 and 250.
constexpr long kLowLeftOverbankN = 800;          // left overbank n .03 (NT RC 01)
constexpr long kCulvertSection2Coefficients = 1000;  // 0.1 and 0.3 kept below the culvert (NT TL 01)
constexpr long kLeftLengthTypo = 1500;           // left overbank length 560 for 110 (XS DT 03)
constexpr long kNoEncroachment = 1600;           // no encroachment method for the floodway (FW EM 01)
constexpr long kEncroachmentInChannel = 900;     // left encroachment in the channel (FW FW 01)
constexpr long kHighSurcharge = 500;             // surcharge of 1.14 ft (FW SC 02, ST FW 07)
constexpr long kNoLeftIneffectiveArea = 1300;    // the bridge's Section 2 without its left area (ST IF 01)
constexpr long kKnownWsTooHigh = 100;            // the 10yr known WS above the 50yr's (MP WS 01)
// Two more are the generator's as every model has them: the culvert's entrance loss coefficient
// .5 where its chart and scale ask for .4 (CV CF 01), and the bridge's opening sections copied
// from Sections 3 and 2 with their channel n (NT RS 02); the multiple opening's culvert has .4.
}  // namespace fault

// The example study's levees, at one section below the junction.
constexpr long kExampleLevees = 700;

// Reused beyond ground points: roughnessOf stores an n value in `elevation`, and the weir
// embankment stores its crest line here.
struct Point {
    double station;
    double elevation;
};

// Everything about a cross section, derived from its index.
struct Section {
    // Points in increasing station from 0 to the section width, with stations and elevations
    // rounded to hundredths.
    std::vector<Point> ground;
    // Stations of the ground points at the drawn bank indices, so both banks always sit on a
    // ground point.
    double leftBank = 0, rightBank = 0;
    // The lowest ground elevation once sectionOf finishes, noise included; ineffective areas and
    // structure inverts are measured from it.
    double minCh = 0;
    double width = 0;
    // Placeholders; sectionOf always draws or sets all three.
    double nLeft = 0.06, nChannel = 0.035, nRight = 0.06;
    bool levees = false;
    // Both levees share one elevation, 1 ft below the higher overbank top.
    double leveeLeft = 0, leveeRight = 0, leveeElevation = 0;
    // Ineffective flow areas (start and end station), all at 9 ft over the channel bottom.
    std::vector<std::array<double, 2>> ineffective;
    // Kept when varyRoughness is off and the model is not the example study.
    double contraction = 0.1, expansion = 0.3;
    std::array<double, 3> lengths{110.0, 100.0, 95.0};  // reach lengths to the next section downstream
};

// Values of one profile at one location.
struct Hydraulics {
    // Total discharge and its left overbank, channel and right overbank shares in cfs. qRob is
    // computed as the remainder, so the three always sum to q.
    double q, qLob, qChl, qRob;
    // Water surface, energy grade (ws + velHead), velocity head and critical water surface, all
    // elevations in feet except velHead.
    double ws, eg, velHead, crit;
    // Top width, maximum channel depth, the three hydraulic depths and total conveyance.
    double topWidth, depth, dLob, dChl, dRob, conv;
    double froude;
    // Stations bounding the effective flow; the example study narrows them at side ineffective
    // areas and encroachments.
    double leftEff, rightEff;
};

// Built once by buildModel and only read afterwards; the counters tally locations of each kind for
// the report and the summary.
struct Model {
    ModelOptions options;
    std::vector<Location> locations;
    std::vector<std::string> reachNames;
    std::vector<std::string> profileNames;
    // The flood of each profile: 0 the most frequent; the floodway profile has the rank of the
    // profile whose discharge it carries (`floodwayBase`).
    std::vector<int> floodRank;
    // Index of the profile whose flow the floodway carries, or -1 with fewer than two profiles.
    // The example study reads this profile's hydraulics whenever floodway() holds.
    int floodwayBase = -1;
    long crossSections = 0, bridges = 0, culverts = 0, inlines = 0, openings = 0;

    // With two or more profiles, the last one is always the floodway run.
    bool floodway() const { return profileNames.size() >= 2; }
    int profiles() const { return static_cast<int>(profileNames.size()); }
    bool isFloodway(int profile) const { return floodway() && profile == profiles() - 1; }
    bool study() const { return options.exampleStudy; }
    // The profile of a flood rank (-1 when none has it).
    int profileOfRank(int rank) const
    {
        // Walks the profiles in plan order and skips the floodway. With the study's ranks {2, 0,
        // 1, 2}, rank 1 gives 2 (50yr) and rank 2 gives 0 (100yr), never the floodway's index 3.
        for (int p = 0; p < profiles(); ++p)
            if (!isFloodway(p) && floodRank[static_cast<std::size_t>(p)] == rank)
                return p;
        return -1;
    }
    const std::string& river() const { return options.riverName; }
};

// The share of the flow that passes a multiple opening's culvert: in the example study an 8 ft
// wide box runs part full at the 1 % flood.
double openingCulvertShare(const Model& model) { return model.study() ? 0.12 : 0.3; }

// A multiple opening: its bridge spans the channel, its culvert lies in the right overbank. The
// example study sets the culvert 60 ft beyond the right bank, with room for an ineffective flow
// area between the openings, and divides their flow halfway between the bank and the culvert.
double openingCulvertCentre(const Model& model, const Section& upstream)
{
    // Called by sectionOf, structureBlock and writeGeometry alike, so the ineffective areas, the
    // culvert table and the geometry culvert line use the same centre.
    return upstream.rightBank + (model.study() ? 60.0 : 30.0);
}

double stagnationDivide(const Model& model, const Section& upstream)
{
    // In the study the divide at right bank + 28 lies between the right-hand area starting at + 10
    // and the culvert's clearance ending at + 46.
    return upstream.rightBank + (model.study() ? 28.0 : 10.0);
}

// Recomputes the whole section on every call, with no cache. Callers such as encroachmentAt and
// profileTable call it repeatedly for the same location and get identical results. The ground
// stream is keyed by shapeIndex, while the channel elevation uses the station, so a study Section
// 2 takes Section 3's shape at its own height.
Section sectionOf(const Model& model, const Location& location)
{
    Section s;
    // The study's Section 2 of a structure has the shape of its Section 3, the cross section
    // before it: the valley runs on unchanged through the structure.
    const bool likeSection3 = model.study() && (location.sectionNumbers & (1u << 2)) != 0 && location.index > 0;
    const long shapeIndex = likeSection3 ? location.index - 1 : location.index;
    Random random(model.options.seed, static_cast<std::uint64_t>(shapeIndex) * 7 + 1);
    // The draw order is fixed: count, width, elevation jitter, bank fractions, tops, bank height,
    // then one noise draw per point and three n flips. Adding or moving a draw shifts every later
    // value of every section.
    const int count = random.integer(50, 300);
    s.width = random.between(600.0, 1400.0);
    // The channel bottom rises 0.05 ft per 100 ft of station. Station 1600 gives 50.8 before the
    // ±0.3 jitter, so upstream sections stand higher.
    s.minCh = 50.0 + static_cast<double>(location.station) * 0.0005 + random.between(-0.3, 0.3);
    // With 101 points and fractions 0.40 and 0.60, the left bank is point 40 and the right bank
    // point 60; the fraction ranges keep both strictly inside the section.
    const int leftBankIndex = static_cast<int>(std::lround((count - 1) * random.between(0.38, 0.45)));
    const int rightBankIndex = static_cast<int>(std::lround((count - 1) * random.between(0.55, 0.62)));
    double leftTop = s.minCh + random.between(10.0, 16.0);
    double rightTop = s.minCh + random.between(10.0, 16.0);
    double bankHeight = random.between(5.0, 8.0);
    if (model.study()) {
        // The study's valley: banks 3.5 to 4.5 ft high, overbanks rising 3 to 5 ft more to the
        // edges of the section, so that the 1 % flood spreads over the overbanks.
        bankHeight = 3.5 + (bankHeight - 5.0) / 3.0;
        // Maps the 10–16 ft draw onto 0–2 ft above bank height + 3. A top drawn 13 ft over minCh
        // becomes bankHeight + 4.
        leftTop = s.minCh + bankHeight + 3.0 + (leftTop - s.minCh - 10.0) / 3.0;
        rightTop = s.minCh + bankHeight + 3.0 + (rightTop - s.minCh - 10.0) / 3.0;
    }
    s.ground.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        // Points are spaced evenly over the width and rounded to hundredths; the first is at 0 and
        // the last at the width, rounded.
        const double x = std::round(s.width * j / (count - 1) * 100.0) / 100.0;
        double z;
        // Left overbank: a straight line from leftTop at point 0 down to bank height at the left
        // bank point.
        if (j <= leftBankIndex) {
            const double t = static_cast<double>(j) / leftBankIndex;
            z = leftTop + (s.minCh + bankHeight - leftTop) * t;
        } else if (j >= rightBankIndex) {
            // Right overbank: a straight rise from bank height at the right bank point to rightTop
            // at the last point.
            const double t = static_cast<double>(j - rightBankIndex) / (count - 1 - rightBankIndex);
            z = s.minCh + bankHeight + (rightTop - s.minCh - bankHeight) * t;
        } else {
            const double t = static_cast<double>(j - leftBankIndex) / (rightBankIndex - leftBankIndex);
            // |2t−1|^1.6 is 1 at both banks and 0 midway, giving a rounded trough. At t = 0.25 the
            // ground stands 0.5^1.6 ≈ 0.33 of the bank height above minCh.
            z = s.minCh + bankHeight * std::pow(std::abs(2.0 * t - 1.0), 1.6);
        }
        // The study's banks are clean: the points at and beside a bank station lie on the profile.
        const double noise = random.between(-0.25, 0.25);
        const bool besideBank = std::abs(j - leftBankIndex) <= 1 || std::abs(j - rightBankIndex) <= 1;
        // The noise was drawn before this test even when it is discarded, so the study's clean
        // bank points do not shift the sequence for the points after them.
        if (!(model.study() && besideBank))
            z += noise;
        s.ground.push_back({x, std::round(z * 100.0) / 100.0});
    }
    // The point midway between the banks is forced to the rounded base elevation so the trough has
    // a definite bottom.
    const int lowest = (leftBankIndex + rightBankIndex) / 2;
    s.ground[static_cast<std::size_t>(lowest)].elevation = std::round(s.minCh * 100.0) / 100.0;
    // minCh is then lowered to the true lowest ground point, which noise elsewhere may have pushed
    // below the forced bottom.
    s.minCh = s.ground[static_cast<std::size_t>(lowest)].elevation;
    for (const auto& p : s.ground)
        s.minCh = std::min(s.minCh, p.elevation);
    s.leftBank = s.ground[static_cast<std::size_t>(leftBankIndex)].station;
    s.rightBank = s.ground[static_cast<std::size_t>(rightBankIndex)].station;
    // One coin flip each for the left overbank, channel and right overbank n. These draws happen
    // even when varyRoughness or the study overrides the values.
    s.nLeft = random.integer(0, 1) ? 0.06 : 0.08;
    s.nChannel = random.integer(0, 1) ? 0.035 : 0.04;
    s.nRight = random.integer(0, 1) ? 0.06 : 0.07;
    // Outside the study, every fifth section (indices 2, 7, 12 and so on) has levees; in the study
    // only the section at kExampleLevees has them.
    s.levees = model.study() ? location.station == kExampleLevees : location.index % 5 == 2;
    if (s.levees) {
        // Each levee sits midway along its overbank's points: with the left bank at point 40, the
        // left levee is at point 20.
        s.leveeLeft = s.ground[static_cast<std::size_t>(leftBankIndex / 2)].station;
        s.leveeRight = s.ground[static_cast<std::size_t>((rightBankIndex + count - 1) / 2)].station;
        s.leveeElevation = std::round((std::max(leftTop, rightTop) - 1.0) * 100.0) / 100.0;
    }
    // Outside the study, sections with index 1, 4, 7 and so on get two areas, each from a section
    // end to 10 ft outside its bank. The study clears them below and builds its own.
    if (location.index % 3 == 1)
        s.ineffective = {{{s.ground.front().station, s.leftBank - 10.0}},
                         {{s.rightBank + 10.0, s.ground.back().station}}};
    if (model.options.varyRoughness) {
        // Mostly ordinary values, now and then one a reviewer would question.
        static constexpr std::array<double, 13> left = {0.03, 0.035, 0.045, 0.05, 0.06, 0.06, 0.07,
                                                        0.08, 0.08, 0.1,   0.12, 0.15, 0.25};
        static constexpr std::array<double, 12> channel = {0.02,  0.025, 0.03, 0.035, 0.035, 0.04,
                                                           0.04,  0.045, 0.05, 0.06,  0.08,  0.12};
        static constexpr std::array<double, 13> right = {0.03, 0.035, 0.045, 0.05, 0.06, 0.06, 0.07,
                                                         0.07, 0.08,  0.1,   0.12, 0.15, 0.3};
        // Contraction and expansion coefficients: plain sections mostly keep 0.1 and 0.3, the
        // sections bounding a structure spread over the usual and the unusual.
        static constexpr std::array<std::array<double, 2>, 10> plain = {
            {{0.1, 0.3}, {0.1, 0.3}, {0.1, 0.3}, {0.1, 0.3}, {0.1, 0.3}, {0.1, 0.3}, {0.1, 0.3}, {0.3, 0.5},
             {0.2, 0.4}, {0.1, 0.5}}};
        static constexpr std::array<std::array<double, 2>, 10> bounding = {
            {{0.3, 0.5}, {0.3, 0.5}, {0.1, 0.3}, {0.1, 0.3}, {0.2, 0.4}, {0.3, 0.4}, {0.1, 0.5}, {0.5, 0.7},
             {0.5, 0.7}, {0.6, 0.8}}};
        // A separate stream keyed by index keeps the varied picks apart from the ground draws, so
        // switching varyRoughness on changes no ground point or bank.
        Random vary(model.options.seed, kVaryStream + static_cast<std::uint64_t>(location.index));
        s.nLeft = pick(vary, left);
        s.nChannel = pick(vary, channel);
        s.nRight = pick(vary, right);
        // Sections bounding a structure pick from the wider spread of pairs; plain sections get
        // 0.1 and 0.3 in seven of ten picks.
        const auto& pairs = location.boundsStructure ? bounding : plain;
        const auto& pair = pick(vary, pairs);
        s.contraction = pair[0];
        s.expansion = pair[1];
    }
    if (model.study()) {
        // The study fixes the channel n by reach, overriding any varied pick: .035 in the first
        // reach and .04 in every other.
        s.nChannel = location.reach == 0 ? 0.035 : 0.04;
        if (location.station == fault::kLowLeftOverbankN)
            s.nLeft = 0.03;
        // 0.3 and 0.5 at Sections 2, 3 and 4 of a structure, 0.1 and 0.3 elsewhere.
        const bool aboutStructure = (location.sectionNumbers & ((1u << 2) | (1u << 3) | (1u << 4))) != 0;
        // Bits 2 to 4 mark Sections 2, 3 and 4. The section at fault::kCulvertSection2Coefficients
        // keeps 0.1 and 0.3 even when it carries one of those bits.
        s.contraction = aboutStructure && location.station != fault::kCulvertSection2Coefficients ? 0.3 : 0.1;
        s.expansion = aboutStructure && location.station != fault::kCulvertSection2Coefficients ? 0.5 : 0.3;
        // Ineffective flow beside every opening: left and right of it and, at a multiple
        // opening, between its bridge and its culvert.
        s.ineffective.clear();
        // Only Sections 2 and 3 of a bridge, culvert or multiple opening get areas; the neighbours
        // of an inline weir get none in the study.
        if (location.besideOpening) {
            if (location.station != fault::kNoLeftIneffectiveArea)
                s.ineffective.push_back({s.ground.front().station, s.leftBank - 10.0});
            if (location.besideMultipleOpening) {
                // Recomputed from this section's own right bank. The study's Section 2 copies
                // Section 3's shape, and ground stations do not depend on the elevation, so both
                // sections give the same culvert centre. The 14 ft clearances leave 28 ft open
                // around it.
                const double culvert = openingCulvertCentre(model, s);
                s.ineffective.push_back({s.rightBank + 10.0, culvert - 14.0});
                s.ineffective.push_back({culvert + 14.0, s.ground.back().station});
            } else {
                s.ineffective.push_back({s.rightBank + 10.0, s.ground.back().station});
            }
        }
        if (location.station == fault::kLeftLengthTypo)
            s.lengths[0] = 560.0;
    }
    // A reach's last section has nothing below it in its reach, so all three lengths are zero;
    // this runs after the study's changes and overrides them there.
    if (location.lastOfReach)
        s.lengths = {0.0, 0.0, 0.0};
    return s;
}

// What varies at a structure: the coefficients of its two opening sections and, at a bridge, the
// top width of the opening as a share of the upstream section's.
struct Opening {
    // These defaults are what every structure keeps when varyRoughness is off; a widthShare of 1
    // leaves the bridge top width unscaled.
    double upContraction = 0.3, upExpansion = 0.5;
    double downContraction = 0.3, downExpansion = 0.5;
    double widthShare = 1.0;
};

Opening openingOf(const Model& model, const Location& structure)
{
    Opening o;
    // No random draws happen without varyRoughness.
    if (!model.options.varyRoughness)
        return o;
    static constexpr std::array<std::array<double, 2>, 5> pairs = {
        {{0.3, 0.5}, {0.3, 0.5}, {0.3, 0.5}, {0.1, 0.3}, {0.5, 0.7}}};
    static constexpr std::array<double, 5> shares = {0.15, 0.3, 0.45, 0.75, 1.0};
    // Keyed by station. Each structure sits 50 ft below a section on the 100 ft grid, so no two
    // structures share a stream.
    Random vary(model.options.seed, kVaryStream + kStructureStream + static_cast<std::uint64_t>(structure.station));
    // Three of the five pairs are 0.3 and 0.5, so most openings keep the usual values.
    const auto& up = pick(vary, pairs);
    const auto& down = pick(vary, pairs);
    o.upContraction = up[0];
    o.upExpansion = up[1];
    o.downContraction = down[0];
    o.downExpansion = down[1];
    // Only bridges draw a width share. That draw comes after both coefficient picks, so those
    // picks follow the same sequence for every kind.
    if (structure.kind == Kind::Bridge)
        o.widthShare = pick(vary, shares);
    return o;
}

double profileFlow(const Model& model, const Location& location, int profile)
{
    const int rank = model.floodRank[static_cast<std::size_t>(profile)];
    // Flow grows 30 % per reach downstream and 80 % per flood rank: reach 1 at rank 2 gives 1000 ×
    // 1.3 × 2.6 = 3380 cfs. The floodway shares its base profile's rank, so it carries the same
    // flow.
    return 1000.0 * (1.0 + 0.3 * location.reach) * (1.0 + 0.8 * rank);
}

// Method 0 means no encroachment. left and right then stay 0, and the writers print blanks or
// zeros for them.
struct Encroachment {
    int method = 0;
    double left = 0.0, right = 0.0;
};

// Declared ahead because encroachmentOf needs the base flood's hydraulics, while studyHydraulicsOf
// in turn asks for the encroachment.
Hydraulics hydraulicsOf(const Model& model, const Location& location, const Section& s, int profile);

// The plan's encroachment of `profile` at the cross section `section` (s its geometry): method 1
// on the floodway profile, 80 ft outside the banks (the example study: see below);
// `forStructure` leaves out the section's faults.
Encroachment encroachmentOf(const Model& model, const Location& section, const Section& s, int profile,
                            bool forStructure = false)
{
    // Every profile except the floodway gets method 0 here. This also ends the mutual calls: the
    // study branch asks for floodwayBase's hydraulics, and that profile's own encroachmentOf call
    // returns at this line.
    if (!model.isFloodway(profile))
        return {};
    // Stations 80 ft outside each bank, clamped to the section: a left bank at 50 gives 0, and a
    // right bank at 900 in a 950 ft section gives 950.
    Encroachment e{1, std::max(0.0, s.leftBank - 80.0), std::min(s.width, s.rightBank + 80.0)};
    if (model.study()) {
        // A third of the way from the 1 % flood's effective edge to the bank; beside an opening,
        // where ineffective flow areas limit the effective flow, at their stations.
        const Hydraulics flood = hydraulicsOf(model, section, s, model.floodwayBase);
        // An area counts as a side area only if it touches the section end; its stations are
        // copied from the same ground points, so exact comparison works.
        const bool leftArea = !s.ineffective.empty() && s.ineffective.front()[0] == s.ground.front().station;
        const bool rightArea = !s.ineffective.empty() && s.ineffective.back()[1] == s.ground.back().station;
        // Without a side area: leftEff 120 and left bank 400 give 120 + 0.35 × 280 = 218. With
        // one, the effective edge itself is used.
        e.left = leftArea ? flood.leftEff : flood.leftEff + 0.35 * (s.leftBank - flood.leftEff);
        e.right = rightArea ? flood.rightEff : flood.rightEff - 0.35 * (flood.rightEff - s.rightBank);
        e.left = std::round(e.left * 100.0) / 100.0;
        e.right = std::round(e.right * 100.0) / 100.0;
    }
    // forStructure leaves out the two station-specific settings, so a structure built from its
    // neighbours in encroachmentAt is unaffected by them.
    if (model.study() && !forStructure) {
        // Returning the default drops the method to 0 at this one section while its neighbours
        // keep theirs.
        if (section.station == fault::kNoEncroachment)
            return {};
        if (section.station == fault::kEncroachmentInChannel)
            e.left = s.leftBank + 15.0;
    }
    return e;
}

// An inline weir: its crest over the channel, rising 1 ft to 50 ft beyond either bank and 8 ft
// at the ends of the section, and its gates.
struct InlineWeir {
    double crest = 0.0, gateInvert = 0.0, gateHeight = 4.0;
    std::vector<Point> embankment;
};

InlineWeir inlineWeirOf(const Model& model, const Section& upstream)
{
    InlineWeir w;
    // The study's weir is low enough for the 1 % flood to spread over it beyond the floodway.
    w.crest = upstream.minCh + (model.study() ? 3.5 : 6.0);
    // Both branches put the gate invert at the channel bottom: outside the study the crest is
    // minCh + 6, so crest − 6 is minCh.
    w.gateInvert = model.study() ? upstream.minCh : w.crest - 6.0;
    w.gateHeight = model.study() ? 3.0 : 4.0;
    // Six points across the whole upstream section, with the two crest points lowest and the line
    // rising outward; weirLimits relies on that shape.
    w.embankment = {{upstream.ground.front().station, w.crest + 8.0}, {upstream.leftBank - 50.0, w.crest + 1.0},
                    {upstream.leftBank, w.crest},
                    {upstream.rightBank, w.crest},
                    {upstream.rightBank + 50.0, w.crest + 1.0},
                    {upstream.ground.back().station, w.crest + 8.0}};
    return w;
}

// Where the level `level` meets the embankment line on either side of its crest.
std::pair<double, double> weirLimits(const std::vector<Point>& line, double level)
{
    // Finds the first lowest point, then extends over any run of points at the same elevation, so
    // the flat crest from bank to bank counts as one bottom.
    std::size_t low = 0;
    for (std::size_t k = 1; k < line.size(); ++k)
        if (line[k].elevation < line[low].elevation)
            low = k;
    std::size_t high = low;
    while (high + 1 < line.size() && line[high + 1].elevation <= line[low].elevation)
        ++high;
    auto meet = [level](const Point& a, const Point& b) {
        // Linear interpolation of the station where the level crosses the segment from a to b.
        return a.station + (b.station - a.station) * (level - a.elevation) / (b.elevation - a.elevation);
    };
    double left = line.front().station, right = line.back().station;
    // Walks outward from the crest, and the first point at or above the level bounds the wet part;
    // if none is found, the edge stays at the line's end. With crest c and points (L−50, c+1), (L,
    // c), a level of c+0.5 gives L−25, and R+25 on the right.
    for (std::size_t k = low; k > 0; --k)
        if (line[k - 1].elevation >= level) {
            left = meet(line[k], line[k - 1]);
            break;
        }
    for (std::size_t k = high; k + 1 < line.size(); ++k)
        if (line[k + 1].elevation >= level) {
            right = meet(line[k], line[k + 1]);
            break;
        }
    return {left, right};
}

// The encroachment at any location: a structure holds those of the sections on either side of it.
Encroachment encroachmentAt(const Model& model, std::size_t at, int profile)
{
    const Location& location = model.locations[at];
    if (location.kind == Kind::CrossSection)
        return encroachmentOf(model, location, sectionOf(model, location), profile);
    // buildModel pushes each structure right after a cross section and never after a reach's last
    // one, so at − 1 and at + 1 are both cross sections of its reach.
    const Location& up = model.locations[at - 1];
    const Location& down = model.locations[at + 1];
    // forStructure is true for both neighbours, so their station-specific settings do not leak
    // into the structure's stations.
    Encroachment e = encroachmentOf(model, up, sectionOf(model, up), profile, true);
    const Encroachment below = encroachmentOf(model, down, sectionOf(model, down), profile, true);
    // Takes the wider of the two: the smaller left and the larger right station. With both
    // neighbours at method 0 the stations stay 0.
    e.left = std::min(e.left, below.left);
    e.right = std::max(e.right, below.right);
    if (model.study() && location.kind == Kind::Inline && e.method != 0) {
        // At the study's inline weir the floodway keeps 10 ft within the 1 % flood's weir flow.
        const Section upstream = sectionOf(model, up);
        const Hydraulics flood = hydraulicsOf(model, up, upstream, model.floodwayBase);
        // ws + 0.4 is the same weir water level inlineOutput uses, so these stations lie 10 ft
        // inside where that output shows weir flow.
        const auto [left, right] = weirLimits(inlineWeirOf(model, upstream).embankment, flood.ws + 0.4);
        e.left = std::max(e.left, std::round((left + 10.0) * 100.0) / 100.0);
        e.right = std::min(e.right, std::round((right - 10.0) * 100.0) / 100.0);
    }
    return e;
}

// The surcharge of the example study's floodway profile over its base flood.
constexpr std::uint64_t kSurchargeStream = 0x5C4A000000000ULL;

double surchargeOf(const Model& model, const Location& location)
{
    // The station override comes before any draw. Other sections draw 0.3 to 0.85 ft, rounded to
    // hundredths, from a stream keyed by index.
    if (location.station == fault::kHighSurcharge)
        return 1.14;
    Random random(model.options.seed, kSurchargeStream + static_cast<std::uint64_t>(location.index));
    return std::round(random.between(0.3, 0.85) * 100.0) / 100.0;
}

Hydraulics studyHydraulicsOf(const Model& model, const Location& location, const Section& s, int profile);

Hydraulics hydraulicsOf(const Model& model, const Location& location, const Section& s, int profile)
{
    // The example study has its own hydraulics; everything below applies to the plain model only.
    if (model.study())
        return studyHydraulicsOf(model, location, s, profile);
    Hydraulics h{};
    // Stream index*7+2 keeps the hydraulic draws apart from the ground's index*7+1, and 100003 per
    // profile gives each profile its own sequence.
    Random random(model.options.seed, static_cast<std::uint64_t>(location.index) * 7 + 2 + 100003ULL * profile);
    const bool fw = model.isFloodway(profile);
    h.q = profileFlow(model, location, profile);
    const double natural = model.floodRank[static_cast<std::size_t>(profile)];
    // Rank 2 gives 4 + 1.6 ln 3 ≈ 5.76 ft, then ±0.2, plus 0.7 on the floodway profile.
    h.depth = 4.0 + 1.6 * std::log1p(natural) + random.between(-0.2, 0.2) + (fw ? 0.7 : 0.0);
    h.ws = s.minCh + h.depth;
    h.velHead = random.between(0.15, 0.6);
    h.eg = h.ws + h.velHead;
    h.crit = s.minCh + 0.6 * h.depth;
    const double channel = s.rightBank - s.leftBank;
    // The water spreads 45 ft beyond the channel per foot of depth, capped 1 ft inside the section
    // width.
    h.topWidth = std::min(s.width - 1.0, channel + h.depth * 45.0);
    // Flow splits 78 % channel, 12 % left overbank and the remainder right; the hydraulic depths
    // below are fixed fractions of the maximum depth.
    h.qChl = h.q * 0.78;
    h.qLob = h.q * 0.12;
    h.qRob = h.q - h.qChl - h.qLob;
    h.dChl = h.depth * 0.75;
    h.dLob = h.depth * 0.2;
    h.dRob = h.depth * 0.15;
    h.conv = h.q * 22.36;
    h.froude = random.between(0.15, 0.65);
    // Effective flow reaches 20 ft beyond each bank per foot of depth, clamped to the section.
    h.leftEff = std::max(0.0, s.leftBank - h.depth * 20.0);
    h.rightEff = std::min(s.width, s.rightBank + h.depth * 20.0);
    return h;
}

// Where a water surface at `level` meets the ground on either side of the section's lowest point.
std::pair<double, double> wettedEdges(const Section& s, double level)
{
    // The same search as weirLimits, but from the single lowest ground point. The first point at
    // or above the level on each side bounds the water, and the crossing is interpolated; a level
    // above every point leaves the edge at the section end. Rounding to hundredths makes topWidth
    // the difference of the printed edges.
    const auto& g = s.ground;
    std::size_t low = 0;
    for (std::size_t k = 1; k < g.size(); ++k)
        if (g[k].elevation < g[low].elevation)
            low = k;
    auto meet = [level](const Point& wet, const Point& dry) {
        return wet.station + (dry.station - wet.station) * (level - wet.elevation) / (dry.elevation - wet.elevation);
    };
    double left = g.front().station, right = g.back().station;
    for (std::size_t k = low; k > 0; --k)
        if (g[k - 1].elevation >= level) {
            left = meet(g[k], g[k - 1]);
            break;
        }
    for (std::size_t k = low; k + 1 < g.size(); ++k)
        if (g[k + 1].elevation >= level) {
            right = meet(g[k], g[k + 1]);
            break;
        }
    return {std::round(left * 100.0) / 100.0, std::round(right * 100.0) / 100.0};
}

// The example study: the depth grows with the flood's rank; the floodway profile draws the
// values of its base flood and stands its surcharge above it, its top width and effective flow
// held within its encroachment stations; the velocity heads stay under 0.5 ft. The 10yr profile
// starts from a known water surface 0.35 ft above the 50yr's at the downstream end.
Hydraulics studyHydraulicsOf(const Model& model, const Location& location, const Section& s, int profile)
{
    Hydraulics h{};
    const bool fw = model.isFloodway(profile);
    // The floodway profile seeds from its base profile, so its draws equal the base flood's. Its
    // surface is then the base surface plus the surcharge exactly: a base depth of 5.9 ft with a
    // 0.6 ft surcharge gives 6.5 ft.
    const int base = fw ? model.floodwayBase : profile;
    const int rank = model.floodRank[static_cast<std::size_t>(base)];
    Random random(model.options.seed, static_cast<std::uint64_t>(location.index) * 7 + 2 + 100003ULL * base);
    // q comes from the profile's own rank, which for the floodway equals its base rank, so the
    // floodway carries the base flow.
    h.q = profileFlow(model, location, profile);
    h.depth = 4.0 + 1.6 * std::log1p(rank) + random.between(-0.2, 0.2);
    h.velHead = random.between(0.15, 0.45);
    h.froude = random.between(0.15, 0.65);
    if (fw) {
        h.depth += surchargeOf(model, location);
        // Raised by 10 % but held at 0.49, so the floodway's velocity head stays under half a
        // foot.
        h.velHead = std::min(0.49, h.velHead * 1.1);
    }
    const bool lastReach = location.reach + 1 == static_cast<int>(model.reachNames.size());
    // Only the rank-0 flood at the last reach's section at fault::kKnownWsTooHigh. Its depth is
    // set so its surface stands 0.35 ft above the rank-1 profile's, and profileOfRank(1) must name
    // a profile here (50yr in the four-profile study). The nested call is neither rank 0 nor the
    // floodway, so it goes no deeper.
    if (!fw && rank == 0 && lastReach && location.station == fault::kKnownWsTooHigh) {
        const Hydraulics above = studyHydraulicsOf(model, location, s, model.profileOfRank(1));
        h.depth = above.ws + 0.35 - s.minCh;
    }
    h.ws = s.minCh + h.depth;
    h.eg = h.ws + h.velHead;
    h.crit = s.minCh + 0.6 * h.depth;
    h.qChl = h.q * 0.78;
    h.qLob = h.q * 0.12;
    h.qRob = h.q - h.qChl - h.qLob;
    h.dChl = h.depth * 0.75;
    h.dLob = h.depth * 0.2;
    h.dRob = h.depth * 0.15;
    h.conv = h.q * 22.36;
    // The water surface spans the ground between its edges; the effective flow stops at the
    // ineffective flow areas that reach to the ends of the section, the water being below them.
    const auto [leftEdge, rightEdge] = wettedEdges(s, h.ws);
    h.topWidth = rightEdge - leftEdge;
    h.leftEff = leftEdge;
    h.rightEff = rightEdge;
    // Side areas block flow only while the water is below their elevation of 9 ft over the channel
    // bottom. An area is a side area when its stations reach the section end.
    if (!s.ineffective.empty() && h.ws < s.minCh + 9.0) {
        if (s.ineffective.front()[0] == s.ground.front().station)
            h.leftEff = std::max(h.leftEff, s.ineffective.front()[1]);
        if (s.ineffective.back()[1] == s.ground.back().station)
            h.rightEff = std::min(h.rightEff, s.ineffective.back()[0]);
    }
    // Only the floodway profile can get a nonzero method here. encroachmentOf calls back into this
    // function for the base profile, which returns method 0 before reaching this line.
    const Encroachment e = encroachmentOf(model, location, s, profile);
    if (e.method != 0) {
        // Encroachments at 218 and 700 cap the top width at 482 ft and pull the effective edges in
        // to those stations.
        h.topWidth = std::min(h.topWidth, e.right - e.left);
        h.leftEff = std::max(h.leftEff, e.left);
        h.rightEff = std::min(h.rightEff, e.right);
    }
    return h;
}

// Stations are whole feet, printed without decimals, and every writer uses this one form.
std::string stationText(long station) { return std::to_string(station); }

Model buildModel(const ModelOptions& options)
{
    Model model;
    model.options = options;
    const int p = options.profiles;
    // The study's fixed names apply only with exactly four profiles; any other count falls through
    // to the generic names.
    if (options.exampleStudy && p == 4) {
        // The 1 % flood first, as a floodway run wants it, then the 10 % and 2 % floods.
        model.profileNames = {"100yr", "10yr", "50yr", "FW"};
        model.floodRank = {2, 0, 1, 2};
        model.floodwayBase = 0;
    } else {
        // Generic names are PF 1 and onward; with two or more profiles the last is FW, which
        // carries the flood of the profile before it. Three profiles give ranks 0, 1, 1 and
        // floodwayBase 1.
        for (int k = 1; k <= p; ++k) {
            model.profileNames.push_back(p >= 2 && k == p ? "FW" : "PF " + std::to_string(k));
            model.floodRank.push_back(p >= 2 && k == p ? k - 2 : k - 1);
        }
        model.floodwayBase = p >= 2 ? p - 2 : -1;  // the floodway carries the flood of the profile before it
    }
    if (options.reaches == 2) {
        model.reachNames = {"Upper", "Lower"};
    } else {
        for (int r = 1; r <= options.reaches; ++r)
            model.reachNames.push_back("Reach " + std::to_string(r));
    }
    const long total = options.sections;
    long index = 0;
    int structureCycle = 0;
    for (int r = 0; r < options.reaches; ++r) {
        // Sections are split into contiguous ranges per reach: 16 sections over 2 reaches give k
        // 0–7 and 8–15.
        const long first = total * r / options.reaches;
        const long last = total * (r + 1) / options.reaches;  // exclusive
        for (long k = first; k < last; ++k) {
            Location xs;
            xs.kind = Kind::CrossSection;
            xs.reach = r;
            // Stations count down by 100 from total × 100 at the first section to 100 at the last,
            // continuing across reaches, so the list runs from upstream to downstream.
            xs.station = (total - k) * 100;
            // The index runs across all reaches and counts cross sections only; it keys the random
            // streams of sections and hydraulics.
            xs.index = index++;
            xs.lastOfReach = k == last - 1;
            model.locations.push_back(xs);
            ++model.crossSections;
            const long inReach = k - first + 1;
            // A structure follows every structureEvery-th section of its reach but never the
            // reach's last, so a section of the same reach always follows it. With exampleOptions
            // the structures land at 1350, 1050, 550 and 250.
            if (options.structureEvery > 0 && inReach % options.structureEvery == 0 && k < last - 1) {
                Location structure = xs;
                structure.station = xs.station - 50;
                structure.lastOfReach = false;
                // The kind cycles bridge, culvert, inline, multiple opening over the whole model,
                // not per reach; the example's four structures get one of each.
                switch (structureCycle++ % 4) {
                case 0: structure.kind = Kind::Bridge; ++model.bridges; break;
                case 1: structure.kind = Kind::Culvert; ++model.culverts; break;
                case 2: structure.kind = Kind::Inline; ++model.inlines; break;
                default: structure.kind = Kind::MultipleOpening; ++model.openings; break;
                }
                model.locations.push_back(structure);
            }
        }
    }
    // The two sections on either side of a structure, in its reach, bound it: Sections 4 and 3
    // upstream, 2 and 1 downstream.
    for (std::size_t at = 0; at < model.locations.size(); ++at) {
        const Location& structure = model.locations[at];
        if (structure.kind == Kind::CrossSection)
            continue;
        // Looks up to two places either way in the list; neighbours that are structures or lie in
        // another reach are skipped.
        for (std::size_t k = at >= 2 ? at - 2 : 0; k <= at + 2 && k < model.locations.size(); ++k) {
            Location& near = model.locations[k];
            if (near.kind != Kind::CrossSection || near.reach != structure.reach)
                continue;
            near.boundsStructure = true;
            // The position decides the number: two before is 4, just before is 3, just after is 2,
            // two after is 1. A section near two structures collects several bits.
            const unsigned number = k + 2 == at ? 4 : k + 1 == at ? 3 : k == at + 1 ? 2 : 1;
            near.sectionNumbers |= 1u << number;
            // An inline structure has no opening, so its Sections 2 and 3 are not flagged
            // besideOpening.
            if ((number == 2 || number == 3) && structure.kind != Kind::Inline)
                near.besideOpening = true;
            if ((number == 2 || number == 3) && structure.kind == Kind::MultipleOpening)
                near.besideMultipleOpening = true;
        }
    }
    return model;
}

// The cross section just downstream of a structure (the next location).
Location nextSection(const Model& model, std::size_t structureIndex)
{
    // Returns a copy of the entry after the structure, which buildModel guarantees is a cross
    // section of the same reach.
    return model.locations[structureIndex + 1];
}

// ---- Report blocks ----

std::string csLine(const std::string& label, const std::string& v1, const std::string& label2,
                   const std::string& v2, const std::string& v3, const std::string& v4)
{
    // Each row is "* ", a label padded to 23 and "*", then values right-aligned in 8 columns and
    // closed by "  *". A value over 8 characters widens its cell and shifts the rest of the row.
    auto cell = [](const std::string& v) { return padLeft(v, 8) + "  *"; };
    return "* " + padRight(label, 23) + "*" + cell(v1) + " " + padRight(label2, 23) + "*" + cell(v2) + cell(v3)
           + cell(v4);
}

// A "*"-framed line with one value on the left and one on the right (culvert and inline outputs).
std::string twoColumnLine(const std::string& label, const std::string& v1, const std::string& label2,
                          const std::string& v2)
{
    auto cell = [](const std::string& v) { return padLeft(v, 8) + "  *"; };
    return "* " + padRight(label, 23) + "*" + cell(v1) + " " + padRight(label2, 23) + "*" + cell(v2);
}

// A bridge output line: a wide value on the left, the inside-upstream and inside-downstream values.
std::string bridgeLine(const std::string& label, const std::string& v1, const std::string& label2,
                       const std::string& v2, const std::string& v3, bool leftAligned = false)
{
    // A text wider than a value ("Inside BR US") fills its cell from the left, as HEC-RAS prints it.
    auto cell = [](const std::string& v) { return v.size() > 11 ? padRight(v, 13) + "*" : padLeft(v, 11) + "  *"; };
    // leftAligned prints the first value from the left in 13 columns; bridgeOutput sets it for the
    // wide "Energy only" text.
    const std::string first = leftAligned ? padRight(v1, 13) + "*" : cell(v1);
    return "* " + padRight(label, 23) + "*" + first + " " + padRight(label2, 23) + "*" + cell(v2) + cell(v3);
}

void pointBlock(LineFile& out, const std::string& title, const std::string& second, const std::vector<Point>& points,
                bool coefficients)
{
    // The heading repeats the two column titles once per point on a full row, up to five, so a
    // three-point n block gets a three-pair heading.
    out.line(padRight(title, 26) + "num=" + padLeft(std::to_string(points.size()), 8));
    std::string head;
    for (std::size_t k = 0; k < std::min<std::size_t>(5, points.size()); ++k)
        head += padLeft("Sta", 8) + padLeft(second, 8);
    out.line(head);
    out.line(std::string(head.size(), '*'));
    std::string row;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // With `coefficients` set, the second value is an n printed by coefficient() rather than
        // an elevation with two decimals.
        row += padLeft(f2(points[k].station), 8)
               + padLeft(coefficients ? coefficient(points[k].elevation) : f2(points[k].elevation), 8);
        // Five points per row; a final partial row is flushed after the loop.
        if (k % 5 == 4) {
            out.line(row);
            row.clear();
        }
    }
    if (!row.empty())
        out.line(row);
}

std::vector<Point> roughnessOf(const Section& s)
{
    // Three n regions, starting at the first ground point and at each bank; pointBlock and
    // writeResults read the n back from Point::elevation.
    return {{s.ground.front().station, s.nLeft}, {s.leftBank, s.nChannel}, {s.rightBank, s.nRight}};
}

void locationPair(LineFile& out, const Model& model, const Location& location)
{
    out.line("RIVER: " + model.river());
    out.line("REACH: " + padRight(model.reachNames[static_cast<std::size_t>(location.reach)], 19) + "RS: "
             + stationText(location.station));
}

// A cross section's geometry; an opening section (no reach lengths) prints the opening's
// coefficients `opening` (contraction, expansion).
void sectionGeometry(LineFile& out, const Section& s, bool withLengths,
                     std::array<double, 2> opening = {0.3, 0.5})
{
    pointBlock(out, "Station Elevation Data", "Elev", s.ground, false);
    out.blank();
    pointBlock(out, "Manning's n Values", "n Val", roughnessOf(s), true);
    out.blank();
    // Only full cross sections print reach lengths. Opening sections of a structure print just the
    // coefficient pair passed in, which defaults to 0.3 and 0.5.
    if (withLengths) {
        const auto& lengths = s.lengths;
        out.line("Bank Sta: Left   Right    Lengths: Left Channel   Right     Coeff Contr.   Expan.");
        out.line(std::string(6, ' ') + padLeft(f2(s.leftBank), 8) + padLeft(f2(s.rightBank), 8) + std::string(9, ' ')
                 + padLeft(f2(lengths[0]), 8) + padLeft(f2(lengths[1]), 8) + padLeft(f2(lengths[2]), 8)
                 + std::string(7, ' ') + padLeft(coefficient(s.contraction), 8) + "  "
                 + padLeft(coefficient(s.expansion), 8));
    } else {
        out.line("Bank Sta: Left   Right    Coeff Contr.   Expan.");
        out.line(std::string(6, ' ') + padLeft(f2(s.leftBank), 8) + padLeft(f2(s.rightBank), 8) + std::string(9, ' ')
                 + padLeft(coefficient(opening[0]), 8) + padLeft(coefficient(opening[1]), 8));
    }
}

void levees(LineFile& out, const Section& s)
{
    if (!s.levees)
        return;
    out.line("Left Levee      Station=" + padLeft(f2(s.leveeLeft), 10) + "    Elevation=" + padLeft(f2(s.leveeElevation), 12));
    out.line("Right Levee     Station=" + padLeft(f2(s.leveeRight), 10) + "    Elevation="
             + padLeft(f2(s.leveeElevation), 12));
}

void ineffectiveAreas(LineFile& out, const Section& s)
{
    if (s.ineffective.empty())
        return;
    // Every area shares one elevation 9 ft over the channel bottom, the same level
    // studyHydraulicsOf and writeGeometry use.
    const double elevation = s.minCh + 9.0;
    out.line("Ineffective Flow     num=" + padLeft(std::to_string(s.ineffective.size()), 8));
    out.line("   Sta L   Sta R    Elev  Permanent");
    for (const auto& area : s.ineffective)
        out.line(padLeft(f2(area[0]), 8) + padLeft(f2(area[1]), 8) + padLeft(f2(elevation), 8) + "       F");
}

void crossSectionOutput(LineFile& out, const Model& model, const Location& location, const Section& s, int profile)
{
    const Hydraulics h = hydraulicsOf(model, location, s, profile);
    const auto& lengths = s.lengths;
    const std::string stars(95, '*');
    out.line("CROSS SECTION OUTPUT  Profile #" + model.profileNames[static_cast<std::size_t>(profile)]);
    out.line(stars);
    out.line(csLine("E.G. Elev (ft)", f2(h.eg), "Element", "Left OB", "Channel", "Right OB"));
    out.line(csLine("Vel Head (ft)", f2(h.velHead), "Wt. n-Val.", fixed(s.nLeft, 3), fixed(s.nChannel, 3),
                    fixed(s.nRight, 3)));
    out.line(csLine("W.S. Elev (ft)", f2(h.ws), "Reach Len. (ft)", f2(lengths[0]), f2(lengths[1]), f2(lengths[2])));
    // Flow areas are the part flows divided by fixed velocities of 1.5, 4.0 and 1.5 ft/s, the same
    // as the Avg. Vel. row, so flows, areas and velocities agree.
    out.line(csLine("Crit W.S. (ft)", f2(h.crit), "Flow Area (sq ft)", f2(h.qLob / 1.5), f2(h.qChl / 4.0),
                    f2(h.qRob / 1.5)));
    out.line(csLine("E.G. Slope (ft/ft)", "0.002000", "Area (sq ft)", f2(h.qLob / 1.5), f2(h.qChl / 4.0),
                    f2(h.qRob / 1.5)));
    out.line(csLine("Q Total (cfs)", f2(h.q), "Flow (cfs)", f2(h.qLob), f2(h.qChl), f2(h.qRob)));
    // The overbank top widths are 30 % and 70 % of the total, and the channel's is its
    // bank-to-bank width.
    out.line(csLine("Top Width (ft)", f2(h.topWidth), "Top Width (ft)", f2(h.topWidth * 0.3), f2(s.rightBank - s.leftBank),
                    f2(h.topWidth * 0.7)));
    // With q = 1000 the areas are 80, 195 and 66.67 sq ft, summing to 341.67, which gives a total
    // velocity of 2.93 ft/s.
    out.line(csLine("Vel Total (ft/s)", f2(h.q / (h.qLob / 1.5 + h.qChl / 4.0 + h.qRob / 1.5)), "Avg. Vel. (ft/s)",
                    "1.50", "4.00", "1.50"));
    out.line(csLine("Max Chl Dpth (ft)", f2(h.depth), "Hydr. Depth (ft)", f2(h.dLob), f2(h.dChl), f2(h.dRob)));
    // Conveyance is shared 12 %, 78 % and 10 % over left overbank, channel and right overbank.
    out.line(csLine("Conv. Total (cfs)", fixed(h.conv, 1), "Conv. (cfs)", fixed(h.conv * 0.12, 1),
                    fixed(h.conv * 0.78, 1), fixed(h.conv * 0.10, 1)));
    out.line(csLine("Length Wtd. (ft)", f2(lengths[1]), "Wetted Per. (ft)", f2(h.topWidth * 0.3),
                    f2(s.rightBank - s.leftBank + 2 * h.depth), f2(h.topWidth * 0.7)));
    // The rows from here on print fixed values that do not depend on the section or profile.
    out.line(csLine("Min Ch El (ft)", f2(s.minCh), "Shear (lb/sq ft)", "0.30", "0.90", "0.20"));
    out.line(csLine("Alpha", "1.20", "Stream Power (lb/ft s)", "0.60", "3.90", "0.40"));
    out.line(csLine("Frctn Loss (ft)", "0.20", "Cum Volume (acre-ft)", "1.00", "5.00", "1.00"));
    out.line(csLine("C & E Loss (ft)", "0.01", "Cum SA (acres)", "0.50", "1.50", "0.60"));
    out.line(stars);
    out.blank();
}

void crossSectionBlock(LineFile& out, const Model& model, const Location& location)
{
    // The section is computed once and passed to every profile's output, so all profiles print the
    // same geometry.
    const Section s = sectionOf(model, location);
    out.line("CROSS SECTION");
    out.blank();
    locationPair(out, model, location);
    out.blank();
    out.line("INPUT");
    out.line("Description: Section " + stationText(location.station));
    sectionGeometry(out, s, true);
    levees(out, s);
    ineffectiveAreas(out, s);
    out.blank();
    for (int p = 0; p < model.profiles(); ++p)
        crossSectionOutput(out, model, location, s, p);
}

// Deck and roadway coordinates over the whole section: a high chord above the banks and a low
// chord over the channel.
void deckCoordinates(LineFile& out, const std::string& title, const Section& s, double deckElevation)
{
    // The high chord is 1 ft above the deck at the section ends and at the deck from 20 ft outside
    // each bank inward. The low chord, 3 ft under the deck, exists only at the banks; a zero low
    // chord marks a point without one.
    const std::vector<std::array<double, 3>> points = {
        {s.ground.front().station, deckElevation + 1.0, 0.0},
        {s.leftBank - 20.0, deckElevation, 0.0},
        {s.leftBank, deckElevation, deckElevation - 3.0},
        {s.rightBank, deckElevation, deckElevation - 3.0},
        {s.rightBank + 20.0, deckElevation, 0.0},
        {s.ground.back().station, deckElevation + 1.0, 0.0},
    };
    out.line(title);
    out.line("    num=" + padLeft(std::to_string(points.size()), 8));
    out.line("     Sta Hi Cord Lo Cord     Sta Hi Cord Lo Cord     Sta Hi Cord Lo Cord");
    out.line(std::string(72, '*'));
    std::string row;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto& p = points[k];
        // Low chords of 0 print as blanks. Three points fill a row, so the six points make two
        // rows.
        row += padLeft(f2(p[0]), 8) + padLeft(f2(p[1]), 8) + (p[2] > 0 ? padLeft(f2(p[2]), 8) : std::string(8, ' '));
        if (k % 3 == 2) {
            out.line(row);
            row.clear();
        }
    }
    if (!row.empty())
        out.line(row);
    out.blank();
}

void embankmentAndWeir(LineFile& out)
{
    out.line("Upstream Embankment side slope              =       2 horiz. to 1.0 vertical");
    out.line("Downstream Embankment side slope            =       2 horiz. to 1.0 vertical");
    out.line("Maximum allowable submergence for weir flow =     .95");
    out.line("Elevation at which weir flow begins         =        ");
    out.line("Energy head used in spillway design         =        ");
    out.line("Spillway height used in design              =        ");
    out.line("Weir crest shape                            = Broad Crested");
    out.blank();
}

void descriptionValues(LineFile& out, const std::string& description, double distance, double width,
                       const std::string& widthLabel)
{
    out.line("Description: " + description);
    out.line("Distance from Upstream XS =" + padLeft(f2(distance), 8));
    out.line(padRight(widthLabel, 26) + "=" + padLeft(f2(width), 8));
    out.line("Weir Coefficient          =" + padLeft("2.6", 8));
}

void bridgeCrossSections(LineFile& out, const Model& model, const Location& up, const Location& down,
                         double deckElevation, bool withDeck, const Opening& opening)
{
    // Both neighbour sections are printed with the structure's own coefficient pairs from
    // `opening`, not with their own contraction and expansion.
    const Section upstream = sectionOf(model, up);
    const Section downstream = sectionOf(model, down);
    if (withDeck)
        deckCoordinates(out, "Upstream  Deck/Roadway Coordinates", upstream, deckElevation);
    out.line("Upstream Bridge Cross Section Data");
    sectionGeometry(out, upstream, false, {opening.upContraction, opening.upExpansion});
    out.blank();
    if (withDeck)
        deckCoordinates(out, "Downstream  Deck/Roadway Coordinates", downstream, deckElevation);
    out.line("Downstream Bridge Cross Section Data");
    sectionGeometry(out, downstream, false, {opening.downContraction, opening.downExpansion});
    out.blank();
}

void bridgeCoefficients(LineFile& out)
{
    out.line("Number of Bridge Coefficient Sets =  1 ");
    out.blank();
    out.line("Low Flow Methods and Data");
    out.line("       Energy            ");
    out.line("       Momentum               Cd   =" + padLeft("1.33", 8));
    out.line("       Yarnell                KVal =" + padLeft("0.9", 8));
    out.line("Selected Low Flow Methods = Highest Energy Answer");
    out.blank();
    out.line("High Flow Method");
    out.line("       Energy Only");
    out.blank();
    out.line("Additional Bridge Parameters");
    out.line("       Add Friction component to Momentum");
    out.line("       Do not add Weight component to Momentum");
    out.line("       Class B flow critical depth computations use critical depth ");
    out.line("           inside the bridge at the upstream end");
    out.line("       Criteria to check for pressure flow = Upstream energy grade line");
    out.blank();
}

// A culvert's barrels: box barrels of one size, side by side 2 ft apart.
struct Barrels {
    double rise = 6.0, span = 8.0;
    int count = 1;
    std::string entranceLoss = ".5";  // of flared wingwalls, for which HEC-RAS's manual gives .4

    // Three 8 by 10 ft boxes give 240 sq ft, the area culvertOutput divides the flow by.
    double area() const { return rise * span * count; }
    // The centre stations of the barrels about the centre of the culvert.
    std::vector<double> centres(double centre) const
    {
        std::vector<double> stations;
        for (int k = 0; k < count; ++k)
            stations.push_back(centre + (k - (count - 1) / 2.0) * (span + 2.0));
        // Barrels are centred on the given station and spaced span + 2 apart: three 10 ft spans
        // about 500 sit at 488, 500 and 512.
        return stations;
    }
};

// The example study's culvert passes the 1 % flood at about 11 ft/s: three 8 by 10 ft boxes.
Barrels barrelsOf(const Model& model, const Location& structure)
{
    // The study's culvert gets three large boxes.
    if (model.study() && structure.kind == Kind::Culvert)
        return {8.0, 10.0, 3, ".5"};
    // The study's multiple opening has the entrance loss coefficient of its entrance.
    if (model.study())
        return {6.0, 8.0, 1, ".4"};
    // Any other study structure that asks (the multiple opening's culvert) gets one 6 by 8 box
    // with .4; outside the study every culvert gets the single default box with .5.
    return {};
}

void culvertTable(LineFile& out, const std::string& name, double invertUp, double invertDown, double centre,
                  const Barrels& barrels)
{
    out.line("Number of Culverts =  1 ");
    out.blank();
    out.line("Culvert Name     Shape      Rise    Span");
    out.line(padRight(name, 12) + padRight("Box", 12) + padLeft(decimal(barrels.rise), 8)
             + padLeft(decimal(barrels.span), 8));
    out.line("FHWA Chart # 8 - flared wingwalls");
    out.line("FHWA Scale # 1 - Wingwall flared 30 to 75 deg.");
    out.line("Solution Criteria = Highest U.S. EG");
    out.line("Culvert Upstrm Dist  Length    n Value   Entrance Loss Coef   Exit Loss Coef");
    // Fixed barrel values: upstream distance 10, length 60 and n .013; only the entrance loss text
    // varies by structure.
    out.line(std::string(11, ' ') + padLeft("10", 8) + padLeft("60", 8) + std::string(3, ' ') + padLeft(".013", 8)
             + std::string(25, ' ') + padLeft(barrels.entranceLoss, 18) + std::string(3, ' ') + padLeft("1", 14));
    // A single barrel prints one centerline station per invert; several barrels list every centre
    // station under each invert.
    if (barrels.count == 1) {
        out.line("Upstream   Elevation =" + padLeft(f2(invertUp), 8));
        out.line("           Centerline Station =" + padLeft(f2(centre), 8));
        out.line("Downstream Elevation =" + padLeft(f2(invertDown), 8));
        out.line("           Centerline Station =" + padLeft(f2(centre), 8));
    } else {
        // Several barrels: their centre stations listed under each invert, as HEC-RAS prints them.
        std::string head, stations;
        for (double station : barrels.centres(centre)) {
            head += padLeft("Sta.", 8);
            stations += padLeft(f2(station), 8);
        }
        out.line("Number of Barrels =  " + std::to_string(barrels.count) + " ");
        for (const auto& [label, invert] : {std::pair{"Upstream   Elevation =", invertUp},
                                            std::pair{"Downstream Elevation =", invertDown}}) {
            out.line(label + padLeft(f2(invert), 8));
            out.line("Centerline Stations");
            out.line(head);
            out.line(stations);
        }
    }
    out.blank();
}

void bridgeOutput(LineFile& out, const Model& model, const Hydraulics& h, int profile, bool inOpening,
                  const std::string& openingName, const Section& s, double widthShare)
{
    // The top width is scaled by the bridge's share from openingOf: 600 ft × 0.3 gives 180 ft.
    const double openingWidth = h.topWidth * widthShare;
    const std::string& name = model.profileNames[static_cast<std::size_t>(profile)];
    if (inOpening)
        out.line("MULTIPLE OPENING OUTPUT  Profile #" + name + "  Opening  " + openingName);
    else
        out.line("BRIDGE OUTPUT Profile #" + name);
    // Inside the bridge the water stands 0.05 ft above the upstream section's surface at the
    // upstream face and equal to it at the downstream face.
    const double up = h.ws + 0.05, down = h.ws;
    struct Row {
        const char* label;
        std::string v1;
        const char* label2;
        std::string v2, v3;
    };
    // In the study an opening's bridge carries what the culvert leaves: with the 0.12 culvert
    // share, 88 % of q.
    const std::vector<Row> rows = {
        {"E.G. US. (ft)", f2(h.eg + 0.1), "Element", "Inside BR US", "Inside BR DS"},
        {"W.S. US. (ft)", f2(h.ws + 0.1), "E.G. Elev (ft)", f2(up + h.velHead), f2(down + h.velHead)},
        {"Q Total (cfs)", f2(h.q), "W.S. Elev (ft)", f2(up), f2(down)},
        {"Q Bridge (cfs)", f2(inOpening && model.study() ? h.q * (1.0 - openingCulvertShare(model)) : h.q),
         "Crit W.S. (ft)", f2(h.crit), f2(h.crit)},
        {"Q Weir (cfs)", "", "Max Chl Dpth (ft)", f2(up - s.minCh), f2(down - s.minCh)},
        {"Weir Sta Lft (ft)", "", "Vel Total (ft/s)", "4.10", "4.12"},
        {"Weir Sta Rgt (ft)", "", "Flow Area (sq ft)", f2(h.q / 4.1), f2(h.q / 4.12)},
        {"Weir Submerg", "", "Froude # Chl", fixed(h.froude, 2), fixed(h.froude, 2)},
        {"Weir Max Depth (ft)", "", "Specif Force (cu ft)", f2(h.q * 2.0), f2(h.q * 2.0)},
        // The study's bridges: weir flow begins at the top of the deck (15 ft over the channel of
        // the section upstream), pressure flow at its low chord (3 ft lower).
        {"Min El Weir Flow (ft)", f2(s.minCh + (model.study() ? 15.0 : 14.0)), "Hydr Depth (ft)", f2(h.dChl),
         f2(h.dChl)},
        {"Min El Prs (ft)", f2(s.minCh + (model.study() ? 12.0 : 11.0)), "W.P. Total (ft)", f2(h.topWidth),
         f2(h.topWidth)},
        {"Delta EG (ft)", "0.10", "Conv. Total (cfs)", fixed(h.conv, 1), fixed(h.conv, 1)},
        {"Delta WS (ft)", "0.10", "Top Width (ft)", f2(openingWidth), f2(openingWidth)},
        {"BR Open Area (sq ft)", f2(h.q / 4.0), "Frctn Loss (ft)", "0.02", "0.01"},
        {"BR Open Vel (ft/s)", "4.00", "C & E Loss (ft)", "0.00", "0.03"},
        {"Coef of Q", "", "Shear Total (lb/sq ft)", "0.21", "0.21"},
        {"Br Sel Method", "Energy only", "Power Total (lb/ft s)", "0.95", "0.96"},
    };
    // Opening layout uses 8-wide cells and shortens the long element labels. The method row puts
    // its text unpadded, which widens that row only.
    if (inOpening) {
        // Openings of a multiple opening print narrower columns, like a cross-section output.
        out.line(std::string(95, '*'));
        for (const auto& row : rows)
            out.line(std::string(row.label) == "Br Sel Method"
                         // The method text is wider than a value: it pushes the separators right.
                         ? "* " + padRight(row.label, 23) + "*" + row.v1 + "  * " + padRight(row.label2, 23) + "*"
                               + padLeft(row.v2, 8) + "  *" + padLeft(row.v3, 8) + "  *"
                         : "* " + padRight(row.label, 23) + "*" + padLeft(row.v1, 8) + "  * " + padRight(row.label2, 23)
                               + "*" + padLeft(row.v2 == "Inside BR US" ? "BR US" : row.v2, 8) + "  *"
                               + padLeft(row.v3 == "Inside BR DS" ? "BR DS" : row.v3, 8) + "  *");
        out.line(std::string(95, '*'));
    } else {
        // A lone bridge uses 93-wide frames and bridgeLine's 11-wide cells.
        out.line(std::string(93, '*'));
        for (const auto& row : rows)
            out.line(bridgeLine(row.label, row.v1, row.label2, row.v2, row.v3, std::string(row.label) == "Br Sel Method"));
        out.line(std::string(93, '*'));
    }
    out.blank();
}

void culvertOutput(LineFile& out, const Model& model, const Hydraulics& h, int profile, const std::string& name,
                   bool inOpening, double invertUp, double invertDown, const Barrels& barrels)
{
    const std::string& profileName = model.profileNames[static_cast<std::size_t>(profile)];
    if (inOpening)
        out.line("MULTIPLE OPENING OUTPUT  Profile #" + profileName + "  Opening  " + name);
    else
        out.line("CULVERT OUTPUT  Profile #" + profileName + "  Culv Group  " + name);
    // In a multiple opening the culvert carries openingCulvertShare of q: 3000 cfs × 0.12 gives
    // 360 cfs.
    const double q = inOpening ? h.q * openingCulvertShare(model) : h.q;
    const std::string stars(73, '*');
    out.line(stars);
    out.line(twoColumnLine("Culv Q (cfs)", f2(q), "Culv Ful Lngh (ft)", "60.00"));
    // Velocity is flow over total barrel area: 360 cfs through one 6 by 8 box (48 sq ft) gives 7.5
    // ft/s.
    out.line(twoColumnLine("# Barrels", std::to_string(barrels.count), "Culv Vel US (ft/s)", f2(q / barrels.area())));
    out.line(twoColumnLine("Q Barrel (cfs)", f2(q / barrels.count), "Culv Vel DS (ft/s)", f2(q / barrels.area())));
    out.line(twoColumnLine("E.G. US. (ft)", f2(h.eg + 0.3), "Culv Inv El Up (ft)", f2(invertUp)));
    out.line(twoColumnLine("W.S. US. (ft)", f2(h.ws + 0.3), "Culv Inv El Dn (ft)", f2(invertDown)));
    out.line(twoColumnLine("E.G. DS (ft)", f2(h.eg), "Culv Frctn Ls (ft)", "0.14"));
    out.line(twoColumnLine("W.S. DS (ft)", f2(h.ws), "Culv Ext Lss (ft)", "0.37"));
    out.line(twoColumnLine("Delta EG (ft)", "0.30", "Culv Ent Lss (ft)", "0.08"));
    out.line(twoColumnLine("Delta WS (ft)", "0.30", "Q Weir (cfs)", ""));
    out.line(twoColumnLine("E.G. IC (ft)", f2(h.eg + 0.1), "Weir Sta Lft (ft)", ""));
    out.line(twoColumnLine("E.G. OC (ft)", f2(h.eg + 0.3), "Weir Sta Rgt (ft)", ""));
    out.line(twoColumnLine("Culvert Control", "Outlet", "Wr Flw Area (sq ft)", ""));
    // The study's culvert runs part full: its inside water surfaces follow the flood.
    const double wsInlet =
        model.study() ? invertUp + std::min(barrels.rise - 1.5, 0.8 * (h.ws - invertUp)) : invertUp + 3.0;
    const double wsOutlet =
        model.study() ? invertDown + std::min(barrels.rise - 1.5, 0.8 * (h.ws - 0.3 - invertDown)) : invertDown + 3.0;
    // In the study, each inside surface is 80 % of the depth over its invert, held 1.5 ft under
    // the barrel top. Rise 8 with 5 ft of depth gives invert + 4; the outlet takes its depth from
    // ws − 0.3.
    out.line(twoColumnLine("Culv WS Inlet (ft)", f2(wsInlet), "Weir Submerg", ""));
    out.line(twoColumnLine("Culv WS Outlet (ft)", f2(wsOutlet), "Weir Max Depth (ft)", ""));
    out.line(twoColumnLine("Culv Nml Depth (ft)", "2.80", "Weir Avg Depth (ft)", ""));
    // The road over the study's culverts is the deck of its bridges, 15 ft over the channel.
    out.line(twoColumnLine("Culv Crt Depth (ft)", "2.10", "Min El Weir Flow (ft)",
                           f2(invertUp + (model.study() ? 14.5 : 14.0))));
    out.line(stars);
    out.blank();
}

void inlineOutput(LineFile& out, const Model& model, const Hydraulics& h, int profile, const std::string& gate,
                  const InlineWeir& weir, const Encroachment& encroachment)
{
    const std::string& profileName = model.profileNames[static_cast<std::size_t>(profile)];
    out.line("INLINE STRUCTURE OUTPUT  Profile #" + profileName + "  Gate Group  " + gate);
    const std::string stars(73, '*');
    // Upstream of the weir the water stands 0.4 ft above the section surface. head is how far that
    // level exceeds the crest, never negative.
    const double level = h.ws + 0.4;
    const double head = std::max(0.0, level - weir.crest);
    double qWeir = h.q * 0.6;
    std::string weirLeft = "100.00", weirRight = "500.00", weirWidth = "400.00";
    if (model.study()) {
        // The weir flows where the level stands over its crest, within the encroachment stations.
        qWeir = head > 0.0 ? h.q * 0.6 : 0.0;
        auto [left, right] = weirLimits(weir.embankment, level);
        // The weir limits are narrowed to the encroachment stations when the profile is
        // encroached.
        if (encroachment.method != 0) {
            left = std::max(left, encroachment.left);
            right = std::min(right, encroachment.right);
        }
        weirLeft = head > 0.0 ? f2(left) : "";
        weirRight = head > 0.0 ? f2(right) : "";
        weirWidth = head > 0.0 ? f2(right - left) : "";
    }
    const double qGate = h.q - qWeir;
    out.line(stars);
    // Outside the study the gate flow prints as 40 % of q, which equals q − qWeir with the plain
    // 60 % weir share.
    const std::string gateFlow = f2(model.study() ? qGate : h.q * 0.4);
    out.line(twoColumnLine("E.G. Elev (ft)", f2(h.eg + 0.4), "Gate Group Flow (cfs)", gateFlow));
    out.line(twoColumnLine("W.S. Elev (ft)", f2(level), "Gate Q Total (cfs)", gateFlow));
    out.line(twoColumnLine("Q Total (cfs)", f2(h.q), "Gate Open Ht (ft)", f2(weir.gateHeight)));
    out.line(twoColumnLine("Q Weir (cfs)", f2(qWeir), "Gates Open", "2"));
    // The weir area is the head times a nominal 300 ft. The gate area is two 10 ft wide gates of
    // the gate height.
    out.line(twoColumnLine("Weir Flow Area (sq ft)", f2(head * 300.0), "Gate Area (sq ft)",
                           f2(2 * 10.0 * weir.gateHeight)));
    out.line(twoColumnLine("Weir Sta Lft (ft)", weirLeft, "Gate Submerg", "0.20"));
    out.line(twoColumnLine("Weir Sta Rgt (ft)", weirRight, "Gate Invert (ft)", f2(weir.gateInvert)));
    out.line(twoColumnLine("Weir Max Depth (ft)", f2(head), "", ""));
    out.line(twoColumnLine("Weir Avg Depth (ft)", f2(head * 0.7), "", ""));
    out.line(twoColumnLine("Weir Submerg", "0.10", "", ""));
    out.line(twoColumnLine("Min El Weir Flow (ft)", f2(weir.crest), "", ""));
    out.line(twoColumnLine("Wr Top Wdth (ft)", weirWidth, "", ""));
    out.line(stars);
    out.blank();
}

void structureBlock(LineFile& out, const Model& model, std::size_t at)
{
    const Location& location = model.locations[at];
    // The entries just before and after are the cross sections on either side (see buildModel).
    // Every profile value printed for the structure comes from the upstream section.
    const Location& up = model.locations[at - 1];
    const Location down = nextSection(model, at);
    const Section upstream = sectionOf(model, up);
    const Section downstream = sectionOf(model, down);
    // The deck is 15 ft over the upstream channel bottom; writeGeometry gives the same high chord,
    // with the low chord 3 ft under it.
    const double deck = upstream.minCh + 15.0;
    const double centre = (upstream.leftBank + upstream.rightBank) / 2.0;
    const std::string id = stationText(location.station);

    switch (location.kind) {
    case Kind::Bridge: out.line("BRIDGE"); break;
    case Kind::Culvert: out.line("CULVERT"); break;
    case Kind::Inline: out.line("INLINE STRUCTURE"); break;
    case Kind::MultipleOpening: out.line("MULTIPLE OPENING"); break;
    case Kind::CrossSection: break;
    }
    out.blank();
    locationPair(out, model, location);
    out.blank();
    out.line("INPUT");

    // The inline branch prints its weir, gate and outputs, then returns before any bridge or
    // culvert text.
    if (location.kind == Kind::Inline) {
        descriptionValues(out, "Inline weir " + id + " with a gate group", 20.0, 30.0, "Weir Width");
        const InlineWeir weir = inlineWeirOf(model, upstream);
        const std::vector<Point>& embankment = weir.embankment;
        out.line(" Weir Embankment Coordinates    num =" + padLeft(std::to_string(embankment.size()), 10));
        out.line("     Sta    Elev     Sta    Elev     Sta    Elev     Sta    Elev     Sta    Elev");
        out.line(std::string(80, '*'));
        std::string row;
        for (std::size_t k = 0; k < embankment.size(); ++k) {
            row += padLeft(f2(embankment[k].station), 8) + padLeft(f2(embankment[k].elevation), 8);
            if (k % 5 == 4) {
                out.line(row);
                row.clear();
            }
        }
        if (!row.empty())
            out.line(row);
        out.blank();
        embankmentAndWeir(out);
        const auto gateLine = [](const std::string& label, const std::string& value) {
            return padRight(label, 24) + "=" + padLeft(value, 10);
        };
        out.line("INLINE WEIR GATE     Gate #1");
        out.line(gateLine("Gate Height", decimal(weir.gateHeight)));
        out.line(gateLine("Gate Width", "10"));
        out.line(gateLine("Gate Invert", f2(weir.gateInvert)));
        out.line(gateLine("Gate Coefficient", ".8"));
        out.line(padRight("Gate Type", 24) + "= Sluice");
        out.line(gateLine("Trunion Exponent", "0"));
        out.line(gateLine("Opening Exponent", "1"));
        out.line(gateLine("Head Exponent", ".5"));
        out.line(gateLine("Weir Coefficient", "2.6"));
        out.line(padRight("Weir Crest Shape", 24) + "= Broad Crested");
        out.line(gateLine("Number of Gates", "2"));
        out.line("Gate Centerline Stations");
        out.line(std::string(16, '*'));
        // Two gates, 8 ft either side of the midpoint between the upstream banks.
        out.line(padLeft(f2(centre - 8.0), 8) + padLeft(f2(centre + 8.0), 8));
        out.blank();
        for (int p = 0; p < model.profiles(); ++p)
            inlineOutput(out, model, hydraulicsOf(model, up, upstream, p), p, "Gate #1", weir,
                         encroachmentAt(model, at, p));
        return;
    }

    const bool bridge = location.kind == Kind::Bridge;
    const bool opening = location.kind == Kind::MultipleOpening;
    const std::string description = bridge    ? "Bridge " + id
                                    : opening ? "Multiple opening " + id + ": a bridge and a box culvert"
                                              : "Box culvert " + id;
    descriptionValues(out, description, 20.0, 30.0, "Deck/Roadway Width");
    // One Opening serves both opening sections' coefficients and the bridge output's width share,
    // so they agree for the structure.
    const Opening openingValues = openingOf(model, location);
    bridgeCrossSections(out, model, up, down, deck, true, openingValues);
    embankmentAndWeir(out);
    // Culvert inverts are 0.5 ft above each neighbour's channel bottom; writeGeometry uses the
    // same offsets.
    const double invertUp = upstream.minCh + 0.5;
    const double invertDown = downstream.minCh + 0.5;
    const double culvertCentre = opening ? openingCulvertCentre(model, upstream) : centre;
    const Barrels barrels = barrelsOf(model, location);
    // Culverts and multiple openings print a culvert table, and bridges and multiple openings
    // print bridge coefficients, so a multiple opening prints both.
    if (!bridge)
        culvertTable(out, "Culvert #1", invertUp, invertDown, culvertCentre, barrels);
    if (bridge || opening)
        bridgeCoefficients(out);
    if (opening) {
        out.line("Multiple Opening Stagnation Limits");
        out.blank();
        out.line(std::string(64, '*'));
        out.line("*Opening Type  *       Upstream           *      Downstream         *");
        out.line("*              *  Sta Left   Sta Right    *  Sta Left   Sta Right   *");
        out.line(std::string(64, '*'));
        // The same limits are printed upstream and downstream: the bridge from the section start
        // to the divide, the culvert group from the divide to the section end.
        const auto stagnation = [](const std::string& type, double l, double r) {
            return " " + padRight(type, 14) + " " + padLeft(f2(l), 12) + padLeft(f2(r), 12) + padLeft(f2(l), 12)
                   + padLeft(f2(r), 12);
        };
        const double divide = stagnationDivide(model, upstream);
        out.line(stagnation("Bridge", upstream.ground.front().station, divide));
        out.line(stagnation("Culvert Group", divide, upstream.ground.back().station));
        out.line(std::string(64, '*'));
        out.blank();
    }
    for (int p = 0; p < model.profiles(); ++p) {
        const Hydraulics h = hydraulicsOf(model, up, upstream, p);
        if (bridge || opening)
            bridgeOutput(out, model, h, p, opening, "Bridge #1", upstream, openingValues.widthShare);
        if (!bridge)
            culvertOutput(out, model, h, p, "Culvert #1", opening, invertUp, invertDown, barrels);
    }
}

// ---- The profile output table ----

std::string tableRow(const std::string& river, const std::string& reach, const std::string& station,
                     const std::string& profile, const std::vector<std::string>& values)
{
    // Four text columns padded to 12, then each value right-aligned in 12 and closed by " *".
    std::string row = "* " + padRight(river, 12) + "* " + padRight(reach, 12) + "* " + padRight(station, 12) + "* "
                      + padRight(profile, 12) + "*";
    for (const auto& value : values)
        row += padLeft(value, 12) + " *";
    return row;
}

// The twelve values of a table row. The encroachment stations are blank where the profile is
// not encroached, as HEC-RAS prints them.
std::vector<std::string> tableValues(const Hydraulics& h, const Section& s, int profile, const Encroachment& e,
                                     bool stagnation)
{
    // Conv. Ratio prints 1.00 for the first profile and 0.97 for every other; the Prof Delta WS
    // slot is left blank for the caller to fill.
    const double ratio = profile == 0 ? 1.0 : 0.97;
    return {fixed(h.froude, 2),
            f2(h.topWidth),
            fixed(ratio, 2),
            "",
            f2(h.leftEff),
            e.method != 0 ? f2(e.left) : "",
            f2((s.leftBank + s.rightBank) / 2.0),
            e.method != 0 ? f2(e.right) : "",
            f2(h.rightEff),
            f2(s.minCh),
            stagnation ? f2(s.ground.front().station) : "",
            stagnation ? f2(s.ground.back().station) : ""};
}

void profileTable(LineFile& out, const Model& model)
{
    out.line("Profile Output Table - HYDROVET");
    out.line(std::string(210, '*'));
    out.line("* River       * Reach       * River Sta   * Profile     *Froude # Chl *Top Wdth Act *Conv. Ratio "
             "*Prof Delta WS *Left Sta Eff *Enc Sta L *Center Station *Enc Sta R *Rght Sta Eff *Min Ch El *Left Stagn "
             "*Right Stagn *");
    out.line("*             *             *             *             *             *        (ft) *            *"
             "         (ft) *        (ft) *     (ft) *          (ft) *     (ft) *        (ft) *     (ft) *      (ft) *"
             "       (ft) *");
    out.line(std::string(210, '*'));
    // A row of blank cells, written after every location's rows.
    const std::string separator = tableRow("", "", "", "", std::vector<std::string>(12, ""));
    for (std::size_t at = 0; at < model.locations.size(); ++at) {
        const Location& location = model.locations[at];
        const std::string& reach = model.reachNames[static_cast<std::size_t>(location.reach)];
        const std::string station = stationText(location.station);
        // Values come from the hydraulics of hydraulicsAt (the upstream section for a structure)
        // but from the encroachment of the row's own location `at`, so a structure shows the
        // combined stations from encroachmentAt. For p > 0 the fourth value becomes this profile's
        // ws minus profile 0's, e.g. 56.10 − 55.40 gives 0.70.
        auto values = [&](const Location& hydraulicsAt, int p, bool stagnation) {
            const Section s = sectionOf(model, hydraulicsAt);
            Location base = hydraulicsAt;
            const Hydraulics h = hydraulicsOf(model, base, s, p);
            auto v = tableValues(h, s, p, encroachmentAt(model, at, p), stagnation);
            if (p > 0) {
                const Hydraulics first = hydraulicsOf(model, base, s, 0);
                v[3] = f2(h.ws - first.ws);
            }
            return v;
        };
        const auto& names = model.profileNames;
        switch (location.kind) {
        case Kind::CrossSection:
            for (int p = 0; p < model.profiles(); ++p)
                out.line(tableRow(model.river(), reach, station, names[static_cast<std::size_t>(p)], values(location, p, false)));
            break;
        case Kind::Bridge: {
            // A share other than 1 replaces the top width with the scaled upstream top width,
            // matching bridgeOutput.
            const double share = openingOf(model, location).widthShare;
            // Two row sets, BR U and BR D, both computed from the upstream section.
            for (const char* side : {" BR U", " BR D"})
                for (int p = 0; p < model.profiles(); ++p) {
                    auto v = values(model.locations[at - 1], p, true);
                    if (share != 1.0) {
                        const Section upstream = sectionOf(model, model.locations[at - 1]);
                        v[1] = f2(hydraulicsOf(model, model.locations[at - 1], upstream, p).topWidth * share);
                    }
                    out.line(tableRow(model.river(), reach, station + side, names[static_cast<std::size_t>(p)], v));
                }
            break;
        }
        case Kind::Culvert:
            for (int p = 0; p < model.profiles(); ++p)
                out.line(tableRow(model.river(), reach, station + " Culvert #1", names[static_cast<std::size_t>(p)],
                                  values(model.locations[at - 1], p, false)));
            break;
        case Kind::Inline: {
            // An inline structure is printed once; its Froude column holds "Inl Struct".
            auto v = values(model.locations[at - 1], 0, false);
            // Only profile 0 is printed for an inline structure, and its Froude column is replaced
            // by a label.
            v[0] = "Inl Struct";
            out.line(tableRow(model.river(), reach, station, names[0], v));
            break;
        }
        case Kind::MultipleOpening:
            // Two passes, each writing a Bridge #1 and a Culv Grp #1 row per profile, so a
            // multiple opening gets four rows per profile.
            for (int side = 0; side < 2; ++side)
                for (int p = 0; p < model.profiles(); ++p) {
                    out.line(tableRow(model.river(), reach, station + " Bridge #1", names[static_cast<std::size_t>(p)],
                                      values(model.locations[at - 1], p, true)));
                    out.line(tableRow(model.river(), reach, station + " Culv Grp #1", names[static_cast<std::size_t>(p)],
                                      values(model.locations[at - 1], p, true)));
                }
            break;
        }
        out.line(separator);
    }
    out.line(std::string(210, '*'));
}

// ---- The report ----

// The downstream boundary of a profile: normal depth, but for the example study's 10yr profile a
// known water surface, the one at its last section.
std::optional<double> knownWaterSurface(const Model& model, int profile)
{
    // Only the study's rank-0 non-floodway profile, and only when the model's last location is at
    // fault::kKnownWsTooHigh. The value is that section's water surface, which studyHydraulicsOf
    // has already raised.
    if (!model.study() || model.isFloodway(profile) || model.floodRank[static_cast<std::size_t>(profile)] != 0)
        return std::nullopt;
    const Location& last = model.locations.back();
    if (last.station != fault::kKnownWsTooHigh)
        return std::nullopt;
    return hydraulicsOf(model, last, sectionOf(model, last), profile).ws;
}

std::string downstreamBoundaryText(const Model& model, int profile)
{
    const auto known = knownWaterSurface(model, profile);
    return known ? "Known WS = " + f2(*known) : "Normal S = 0.002";
}

void reportHeader(LineFile& out, const Model& model)
{
    const auto& o = model.options;
    out.blank();
    out.line("                        HEC-RAS Version 4.1.0 Jan 2010");
    out.line("                          U.S. Army Corps of Engineers");
    out.line("                          Hydrologic Engineering Center");
    out.blank();
    out.line("PROJECT DATA");
    out.line("Project Title: " + o.title);
    out.line("Project File : " + o.baseName + ".prj");
    out.line("Run Date and Time: 1/4/2011 10:00:00 AM");
    out.blank();
    out.line("Project in English units");
    out.blank();
    out.line("PLAN DATA");
    out.blank();
    out.line("Plan Title: Floodway");
    out.line("Plan File : " + o.baseName + ".p01");
    out.blank();
    out.line("           Geometry Title: " + o.title + " geometry");
    out.line("           Geometry File : " + o.baseName + ".g01");
    out.blank();
    out.line("           Flow Title    : " + o.title + " flows");
    out.line("           Flow File     : " + o.baseName + ".f01");
    out.blank();
    out.line("Plan Summary Information:");
    // The counts come from buildModel, so they cover every reach.
    out.line("Number of:  Cross Sections = " + padLeft(std::to_string(model.crossSections), 6)
             + "    Multiple Openings  = " + padLeft(std::to_string(model.openings), 6));
    out.line("            Culverts       = " + padLeft(std::to_string(model.culverts), 6)
             + "    Inline Structures  = " + padLeft(std::to_string(model.inlines), 6));
    out.line("            Bridges        = " + padLeft(std::to_string(model.bridges), 6));
    out.blank();
    for (const char* line : {"Computational Information",
                             "    Water surface calculation tolerance =  0.01",
                             "    Critical depth calculaton tolerance =  0.01",
                             "    Maximum number of interations       =  20",
                             "    Maximum difference tolerance        =  0.3",
                             "    Flow tolerance factor               =  0.001",
                             "",
                             "Computation Options",
                             "    Critical depth computed only where necessary",
                             "    Conveyance Calculation Method: At breaks in n values only",
                             "    Friction Slope Method:         Average Conveyance",
                             "    Computational Flow Regime:     Subcritical Flow",
                             ""})
        out.line(line);
    // Encroachment tables appear only with a floodway profile.
    if (model.floodway()) {
        out.line("Encroachment Data");
        out.line("   Equal Conveyance = True");
        out.line("   Left Offset      =        0");
        out.line("   Right Offset     =        0");
        out.blank();
        // Per reach, one table per profile after the first in plan order, every location listed
        // with its method (0 where the profile is not encroached).
        for (std::size_t r = 0; r < model.reachNames.size(); ++r) {
            out.line(padRight("River = " + model.river(), 25) + "Reach = " + model.reachNames[r]);
            // Lists profiles from index 1 on. Only the floodway profile can have a nonzero method;
            // the others list 0, as do stations where encroachmentOf drops the method.
            for (int p = 1; p < model.profiles(); ++p) {
                out.line("RS      Profile           Method    Value1  Value2");
                for (std::size_t at = 0; at < model.locations.size(); ++at) {
                    const Location& location = model.locations[at];
                    if (location.reach != static_cast<int>(r))
                        continue;
                    // Structures are listed too, with the combined stations of their neighbours.
                    const Encroachment e = encroachmentAt(model, at, p);
                    out.line(padRight(stationText(location.station), 8)
                             + padRight(model.profileNames[static_cast<std::size_t>(p)], 16) + "  "
                             + padLeft(std::to_string(e.method), 8) + padLeft(e.method != 0 ? f2(e.left) : "0", 8)
                             + padLeft(e.method != 0 ? f2(e.right) : "0", 8));
                }
                out.blank();
            }
        }
    }
    // One junction between each pair of consecutive reaches, with a fixed length of 50.
    for (std::size_t r = 0; r + 1 < model.reachNames.size(); ++r) {
        out.line("JUNCTION INFORMATION");
        out.blank();
        out.line("    Junction " + std::to_string(r + 1));
        out.line("Energy computation Method");
        out.blank();
        out.line("    Length across Junction   Tributary");
        out.line("River           Reach           River           Reach           Length   Angle");
        out.line(padRight(padRight(model.river(), 16) + padRight(model.reachNames[r], 16) + " to " + padRight(model.river(), 16)
                              + model.reachNames[r + 1],
                          70)
                 + padLeft("50", 6));
        out.blank();
    }
    out.line("FLOW DATA");
    out.blank();
    out.line(" Flow Data (cfs)");
    std::string head = "* River           Reach           RS      *";
    for (const auto& name : model.profileNames)
        head += padLeft(name, 8) + " *";
    out.line(std::string(head.size(), '*'));
    out.line(head);
    out.line(std::string(head.size(), '*'));
    for (std::size_t r = 0; r < model.reachNames.size(); ++r) {
        // Flows are listed once per reach, at its first cross section; the break ends the search
        // there.
        for (const auto& location : model.locations) {
            if (location.reach != static_cast<int>(r) || location.kind != Kind::CrossSection)
                continue;
            std::string row = "* " + padRight(model.river(), 16) + padRight(model.reachNames[r], 16)
                              + padRight(stationText(location.station), 8) + "*";
            for (int p = 0; p < model.profiles(); ++p)
                row += padLeft(fixed(profileFlow(model, location, p), 0), 8) + " *";
            out.line(row);
            break;
        }
    }
    out.line(std::string(head.size(), '*'));
    out.blank();
    out.line("Boundary Conditions");
    const std::string stars104(104, '*');
    out.line(stars104);
    out.line("* River           Reach           Profile          *            Upstream                 Downstream    *");
    out.line(stars104);
    // Boundary conditions are listed for the last reach only, with the downstream text from
    // knownWaterSurface.
    for (int p = 0; p < model.profiles(); ++p)
        out.line("* " + padRight(model.river(), 16) + padRight(model.reachNames.back(), 16)
                 + padRight(model.profileNames[static_cast<std::size_t>(p)], 17) + "* " + padRight("", 24) + "  "
                 + padRight(downstreamBoundaryText(model, p), 24) + "*");
    out.line(stars104);
    out.blank();
    out.line("GEOMETRY DATA");
    out.blank();
    out.line("Geometry Title: " + model.options.title + " geometry");
    out.line("Geometry File : " + model.options.baseName + ".g01");
    out.blank();
}

void contractionSummary(LineFile& out, const Model& model)
{
    out.line("SUMMARY OF CONTRACTION AND EXPANSION COEFFICIENTS");
    out.line("River: " + model.river());
    out.blank();
    out.line(std::string(55, '*'));
    out.line("*     Reach      *   River Sta.   * Contr.  * Expan.  *");
    out.line(std::string(55, '*'));
    for (const auto& location : model.locations) {
        const std::string start =
            "*" + padRight(model.reachNames[static_cast<std::size_t>(location.reach)], 16) + "*   "
            + padRight(stationText(location.station), 9) + "*";
        // A cross section prints its own coefficients only with varyRoughness. Otherwise it prints
        // fixed .1 and .3. Bridges print a label row, and culverts, inline structures and multiple
        // openings get no row.
        if (location.kind == Kind::CrossSection && model.options.varyRoughness) {
            const Section s = sectionOf(model, location);
            out.line(start + padLeft(coefficient(s.contraction), 9) + "*" + padLeft(coefficient(s.expansion), 9) + "*");
        } else if (location.kind == Kind::CrossSection)
            out.line(start + "       .1*       .3*");
        else if (location.kind == Kind::Bridge)
            out.line(start + padRight("Bridge", 19) + "*");
    }
    out.line(std::string(55, '*'));
    out.blank();
}

bool writeReport(const Model& model, const fs::path& path, ModelSummary& summary)
{
    LineFile out(path);
    if (!out.ok())
        return false;
    // The header, then each location's block in list order, then the coefficient summary and the
    // profile table; the counts and sections in the header must match what follows.
    reportHeader(out, model);
    for (std::size_t at = 0; at < model.locations.size(); ++at) {
        if (model.locations[at].kind == Kind::CrossSection)
            crossSectionBlock(out, model, model.locations[at]);
        else
            structureBlock(out, model, at);
    }
    contractionSummary(out, model);
    profileTable(out, model);
    // Read before close, the count includes lines still in the stream buffer.
    summary.reportLines = out.lines();
    return out.close();
}

// ---- Project, plan, flow and geometry files ----

bool writeProject(const Model& model, const fs::path& path)
{
    // The open is not checked here: a failed open leaves the stream failed, and close() then
    // reports false to writeModel.
    LineFile out(path);
    out.line("Proj Title=" + model.options.title);
    out.line("Current Plan=p01");
    out.line("Default Exp/Contr=0.3,0.1");
    out.line("English Units");
    out.line("Geom File=g01");
    out.line("Flow File=f01");
    out.line("Plan File=p01");
    out.line("Y Axis Title=Elevation");
    out.line("X Axis Title(PF)=Main Channel Distance");
    out.line("X Axis Title(XS)=Station");
    out.line("BEGIN DESCRIPTION:");
    out.line("Generated HEC-RAS steady-flow model");
    out.line("END DESCRIPTION:");
    return out.close();
}

bool writePlan(const Model& model, const fs::path& path)
{
    LineFile out(path);
    out.line("Plan Title=Floodway");
    out.line("Program Version=4.10");
    out.line("Short Identifier=Floodway");
    out.line("Geom File=g01");
    out.line("Flow File=f01");
    out.line("Subcritical Flow");
    out.line("K Sum by GR= 0 ");
    out.line("Std Step Tol= 0.01 ");
    out.line("Critical Tol= 0.01 ");
    out.line("Num of Std Step Trials= 20 ");
    out.line("Max Error Tol= 0.3 ");
    out.line("Flow Tol Ratio= 0.001 ");
    const int p = model.profiles();
    if (model.floodway()) {
        // The final number is the profile count; without a floodway it is 1.
        out.line("Encroach Param=-1 ,0,0, " + std::to_string(p) + " ");
        // One entry per profile after the first, three method/left/right triples per line: with
        // five profiles, the four entries fill one line of three and one of one.
        const int entries = p - 1;
        for (std::size_t r = 0; r < model.reachNames.size(); ++r) {
            out.line("Encroach River=" + padRight(model.river(), 16));
            out.line("Encroach Reach=" + padRight(model.reachNames[r], 16));
            // Every location of the reach, structures too, with an entry per profile after the first.
            for (std::size_t at = 0; at < model.locations.size(); ++at) {
                const Location& location = model.locations[at];
                if (location.reach != static_cast<int>(r))
                    continue;
                out.line("Encroach Node=" + padRight(stationText(location.station), 8));
                std::string line;
                for (int e = 1; e <= entries; ++e) {
                    const Encroachment encroachment = encroachmentAt(model, at, e);
                    // An unset entry prints method 0 and zeros for both stations.
                    const bool set = encroachment.method != 0;
                    line += padLeft(std::to_string(encroachment.method), 8) + padLeft(set ? f2(encroachment.left) : "0", 8)
                            + padLeft(set ? f2(encroachment.right) : "0", 8);
                    if (e % 3 == 0 || e == entries) {
                        out.line(line);
                        line.clear();
                    }
                }
                // The reader takes as many entry lines per node as the profile count asks for.
                const int linesWritten = (entries + 2) / 3;
                int linesAsked = 0;
                if (p >= 2)
                    linesAsked = (p - 2) / 3 + 1;
                for (int k = linesWritten; k < linesAsked; ++k)
                    out.line("");
            }
        }
    } else {
        out.line("Encroach Param=-1 ,0,0, 1 ");
    }
    return out.close();
}

bool writeFlow(const Model& model, const fs::path& path)
{
    LineFile out(path);
    out.line("Flow Title=" + model.options.title + " flows");
    out.line("Program Version=4.10");
    out.line("Number of Profiles= " + std::to_string(model.profiles()) + " ");
    std::string names = "Profile Names=";
    // Profile names are joined with commas in plan order, the same order used for every flow row.
    for (std::size_t k = 0; k < model.profileNames.size(); ++k)
        names += (k ? "," : "") + model.profileNames[k];
    out.line(names);
    for (std::size_t r = 0; r < model.reachNames.size(); ++r) {
        for (const auto& location : model.locations) {
            if (location.reach != static_cast<int>(r) || location.kind != Kind::CrossSection)
                continue;
            out.line("River Rch & RM=" + model.river() + "," + padRight(model.reachNames[r], 16) + ","
                     + padRight(stationText(location.station), 8));
            std::string row;
            for (int p = 0; p < model.profiles(); ++p) {
                row += padLeft(fixed(profileFlow(model, location, p), 0), 8);
                // Ten flows per line.
                if (p % 10 == 9) {
                    out.line(row);
                    row.clear();
                }
            }
            if (!row.empty())
                out.line(row);
            // Like the report, flows are written only at the first cross section of each reach.
            break;
        }
    }
    // Prof# is 1-based, so profile index p − 1 selects the known water surface.
    for (int p = 1; p <= model.profiles(); ++p) {
        out.line("Boundary for River Rch & Prof#=" + model.river() + "," + padRight(model.reachNames.back(), 16) + ", "
                 + std::to_string(p) + " ");
        out.line("Up Type= 0 ");
        if (const auto known = knownWaterSurface(model, p - 1)) {
            // In these lines type 1 goes with Dn Known WS and type 3 with Dn Slope.
            out.line("Dn Type= 1 ");
            out.line("Dn Known WS=" + f2(*known));
        } else {
            out.line("Dn Type= 3 ");
            out.line("Dn Slope=0.002");
        }
    }
    return out.close();
}

bool writeGeometry(const Model& model, const fs::path& path)
{
    LineFile out(path);
    out.line("Geom Title=" + model.options.title + " geometry");
    out.line("Program Version=4.10");
    int currentReach = -1;
    for (std::size_t at = 0; at < model.locations.size(); ++at) {
        const Location& location = model.locations[at];
        // A reach header is written whenever the reach changes. buildModel lists each reach's
        // locations together, so each header appears once.
        if (location.reach != currentReach) {
            currentReach = location.reach;
            out.line("River Reach=" + padRight(model.river(), 16) + ","
                     + padRight(model.reachNames[static_cast<std::size_t>(currentReach)], 16));
            out.line("Reach XY= 2 ");
            out.line("       0       0       0    1000");
        }
        const std::string station = stationText(location.station);
        if (location.kind == Kind::CrossSection) {
            const Section s = sectionOf(model, location);
            const auto& lengths = s.lengths;
            // Reach lengths are rounded to whole feet here but printed with two decimals in the
            // report.
            out.line("Type RM Length L Ch R = 1 ," + padRight(station, 8) + "," + fixed(lengths[0], 0) + ","
                     + fixed(lengths[1], 0) + "," + fixed(lengths[2], 0));
            out.line("BEGIN DESCRIPTION:");
            out.line("Section " + station);
            out.line("END DESCRIPTION:");
            out.line("#Sta/Elev= " + std::to_string(s.ground.size()) + " ");
            std::string row;
            for (std::size_t k = 0; k < s.ground.size(); ++k) {
                row += padLeft(f2(s.ground[k].station), 8) + padLeft(f2(s.ground[k].elevation), 8);
                if (k % 5 == 4) {
                    out.line(row);
                    row.clear();
                }
            }
            if (!row.empty())
                out.line(row);
            out.line("#Mann= 3 , 0 , 0 ");
            // Three n regions, each a station, an n value and a 0.
            out.line(padLeft(f2(s.ground.front().station), 8) + padLeft(coefficient(s.nLeft), 8) + padLeft("0", 8)
                     + padLeft(f2(s.leftBank), 8) + padLeft(coefficient(s.nChannel), 8) + padLeft("0", 8)
                     + padLeft(f2(s.rightBank), 8) + padLeft(coefficient(s.nRight), 8) + padLeft("0", 8));
            out.line("Bank Sta=" + f2(s.leftBank) + "," + f2(s.rightBank));
            if (!s.ineffective.empty()) {
                const double elevation = s.minCh + 9.0;
                const auto& areas = s.ineffective;
                // Normal mode allows at most one area per side: either two areas touching both
                // ends or a single area.
                const bool leftAndRight = areas.size() == 2 && areas[0][0] == s.ground.front().station
                                          && areas[1][1] == s.ground.back().station;
                if (leftAndRight || areas.size() == 1) {
                    // Normal areas: the left one from the start of the section, the right one to
                    // its end; an area whose start and end are "0" is none.
                    const bool left = areas.size() == 2 || areas[0][0] == s.ground.front().station;
                    // The left area prints 0 for its start, then its end station; the right area
                    // prints its start, then 0 for its end, and an absent side prints three zeros.
                    // One area from 0 to 190 gives the left triple and a right triple of zeros.
                    const auto& right = areas.back();
                    out.line("#XS Ineff= 2 , 0 ");
                    out.line((left ? padLeft("0", 8) + padLeft(f2(areas[0][1]), 8) + padLeft(f2(elevation), 8)
                                   : padLeft("0", 8) + padLeft("0", 8) + padLeft("0", 8))
                             + (left && areas.size() == 1
                                    ? padLeft("0", 8) + padLeft("0", 8) + padLeft("0", 8)
                                    : padLeft(f2(right[0]), 8) + padLeft("0", 8) + padLeft(f2(elevation), 8)));
                } else {
                    // Blocked areas, three to a line: start, end and elevation of each.
                    out.line("#XS Ineff= " + std::to_string(areas.size()) + " ,-1 ");
                    // Blocked mode lists every area, including the study's three areas beside a
                    // multiple opening.
                    std::string row;
                    for (std::size_t k = 0; k < areas.size(); ++k) {
                        row += padLeft(f2(areas[k][0]), 8) + padLeft(f2(areas[k][1]), 8) + padLeft(f2(elevation), 8);
                        if (k % 3 == 2 || k + 1 == areas.size()) {
                            out.line(row);
                            row.clear();
                        }
                    }
                }
                out.line("Permanent Ineff=");
                out.line("       F       F");
            }
            if (s.levees)
                out.line("Levee=-1," + f2(s.leveeLeft) + "," + f2(s.leveeElevation) + ",-1," + f2(s.leveeRight) + ","
                         + f2(s.leveeElevation));
            // Expansion comes before contraction on this line.
            out.line("Exp/Cntr=" + decimal(s.expansion) + "," + decimal(s.contraction));
            continue;
        }
        // Every structure takes its deck and inverts from the upstream section, as structureBlock
        // does.
        const Section upstream = sectionOf(model, model.locations[at - 1]);
        const double deck = upstream.minCh + 15.0;
        // Type codes here: 2 culvert, 3 bridge, 4 multiple opening, 5 inline. Structures carry no
        // reach lengths.
        const int type = location.kind == Kind::Culvert ? 2
                         : location.kind == Kind::Bridge ? 3
                         : location.kind == Kind::MultipleOpening ? 4
                                                                  : 5;
        out.line("Type RM Length L Ch R = " + std::to_string(type) + " ," + padRight(station, 8) + ",,,");
        out.line("BEGIN DESCRIPTION:");
        out.line("Structure " + station);
        out.line("END DESCRIPTION:");
        if (location.kind == Kind::Inline) {
            out.line("IW Dist,WD,Coef,Skew,MaxSub,Min_El,Is_Ogee,SpillHt,DesHd= 20 ,30 ,2.6 ,0 ,.95 ,,0,,");
            out.line("IW Gate Name     Wd,H,Inv,GCoef,Exp_T,Exp_O,Exp_H,Type,WCoef,Is_Ogee,SpillHt,DesHd,#Openings");
            const InlineWeir weir = inlineWeirOf(model, upstream);
            out.line("Gate #1         ,10," + decimal(weir.gateHeight) + "," + f2(weir.gateInvert)
                     + ",.8,0,1,.5,1,2.6,0,,,2");
            continue;
        }
        out.line("Deck Dist Width WeirC Skew NumUp NumDn MinLoCord MaxHiCord MaxSubmerge Is_Ogee");
        // Low chord 3 ft under the deck and high chord at the deck, matching the report's deck
        // coordinates.
        out.line("20,30,2.6,0,2,2," + f2(deck - 3.0) + "," + f2(deck) + ",.95,0");
        if (location.kind != Kind::Bridge) {
            const double centre = location.kind == Kind::MultipleOpening
                                      ? openingCulvertCentre(model, upstream)
                                      : (upstream.leftBank + upstream.rightBank) / 2.0;
            const Section downstream = sectionOf(model, model.locations[at + 1]);
            const Barrels barrels = barrelsOf(model, location);
            // A single barrel uses the one-line culvert record; several barrels add a line of
            // centre stations.
            if (barrels.count == 1) {
                out.line("Culvert=2," + decimal(barrels.rise) + "," + decimal(barrels.span) + ",60,.013,"
                         + barrels.entranceLoss + ",1,8,1,"
                         + f2(upstream.minCh + 0.5) + "," + f2(centre) + "," + f2(downstream.minCh + 0.5) + ","
                         + f2(centre) + ",Culvert #1,0");
            } else {
                // Several barrels: the inverts, the count and the name, then the upstream and
                // downstream centre station of each barrel.
                out.line("Multiple Barrel Culv=2," + decimal(barrels.rise) + "," + decimal(barrels.span)
                         + ",60,.013," + barrels.entranceLoss + ",1,8,1," + f2(upstream.minCh + 0.5) + "," + f2(downstream.minCh + 0.5) + ", "
                         + std::to_string(barrels.count) + ",Culvert #1, 0 ,5");
                std::string stations;
                // Each barrel's centre is written twice, for the upstream and downstream ends,
                // which share one station.
                for (double station : barrels.centres(centre))
                    stations += padLeft(f2(station), 8) + padLeft(f2(station), 8);
                out.line(stations);
            }
        }
    }
    for (std::size_t r = 0; r + 1 < model.reachNames.size(); ++r) {
        out.line("Junct Name=Junction " + std::to_string(r + 1));
        out.line("Junct Desc=, 0 , 0 ,-1 ,0");
        out.line("Up River,Reach=" + padRight(model.river(), 16) + "," + padRight(model.reachNames[r], 16));
        out.line("Dn River,Reach=" + padRight(model.river(), 16) + "," + padRight(model.reachNames[r + 1], 16));
        out.line("Junc L&A=50,0");
    }
    return out.close();
}

// ---- Results file ----

// The steady results file HEC-RAS 6.5 writes for plan p01, for the plain cross sections and the
// profiles of the report (same values), in HEC-RAS's layout: titles and version, the section
// order, the profile names, float32 results per profile and section with their units, the
// geometry copy (attributes, ground points, n values, ineffective areas) and the structures.
void writeResults(const Model& model, const fs::path& path)
{
    // The writer creates or truncates the file, and every failure below is thrown and caught in
    // writeResultsFile.
    H5Writer out(path.string());
    constexpr const char* kOutput = "/Results/Steady/Output";
    constexpr const char* kProfiles = "/Results/Steady/Output/Output Blocks/Base Output/Steady Profiles";
    const std::string cross = std::string(kProfiles) + "/Cross Sections";
    const std::string additional = cross + "/Additional Variables";
    // Used for the gravity attribute and to turn the Froude number into channel velocity.
    constexpr float kGravity = 32.174f;
    // Written where a section has no levee or a profile has no encroachment.
    const float nan = std::numeric_limits<float>::quiet_NaN();

    out.stringAttribute("/", "File Type", "HEC-RAS Results");
    out.stringAttribute("/", "File Version", "HEC-RAS 6.5 February 2024");
    out.stringAttribute("/", "Units System", "US Customary");
    out.group("/Plan Data/Plan Information");
    const std::string base = model.options.baseName;
    out.stringAttribute("/Plan Data/Plan Information", "Plan Title", model.options.title + " plan");
    out.stringAttribute("/Plan Data/Plan Information", "Plan Filename", base + ".p01");
    out.stringAttribute("/Plan Data/Plan Information", "Geometry Title", model.options.title + " geometry");
    out.stringAttribute("/Plan Data/Plan Information", "Geometry Filename", base + ".g01");
    out.stringAttribute("/Plan Data/Plan Information", "Flow Title", model.options.title + " flows");
    out.stringAttribute("/Plan Data/Plan Information", "Flow Filename", base + ".f01");
    out.group("/Plan Data/Plan Parameters");
    out.floatAttribute("/Plan Data/Plan Parameters", "Gravity", kGravity);
    out.stringAttribute("/Plan Data/Plan Parameters", "Friction Slope Average Method (XS)", "Average Conveyance");
    // group creates missing parents, so this one call makes the whole Steady Profiles path down to
    // Additional Variables.
    out.group(additional);
    out.group("/Results/Steady/Summary");
    out.group(std::string(kOutput) + "/Geometry Info");
    out.stringAttribute(kOutput, "Type of Run", "Steady Flow Analysis");
    out.stringAttribute("/Results/Steady/Summary", "Solution", "Steady Finished Successfully");

    std::vector<const Location*> sections;
    std::vector<const Location*> structures;
    for (const Location& location : model.locations)
        (location.kind == Kind::CrossSection ? sections : structures).push_back(&location);
    const std::size_t n = sections.size();
    const std::size_t profiles = static_cast<std::size_t>(model.profiles());

    // Section order and the geometry copy's attributes.
    std::vector<std::string> rivers, reaches, stations, names;
    std::vector<float> lenLeft, lenChannel, lenRight, leftBank, rightBank, contr, expan, leveeLeftSta, leveeLeftElev,
        leveeRightSta, leveeRightElev;
    std::vector<std::int32_t> groundInfo, manningInfo, ineffInfo;
    std::vector<float> ground, manning;
    H5Writer::RecordTable ineffBlocks;
    std::vector<float> ineffLeft, ineffRight, ineffElevation;
    std::vector<std::int32_t> ineffPermanent;
    // Sixteen result variables, each a profiles × sections array flattened row by row: profile p
    // of section k is at p × n + k.
    std::vector<std::vector<float>> results(16, std::vector<float>(profiles * n));
    for (std::size_t k = 0; k < n; ++k) {
        const Location& location = *sections[k];
        const Section s = sectionOf(model, location);
        const auto& lengths = s.lengths;
        rivers.push_back(model.river());
        reaches.push_back(model.reachNames[static_cast<std::size_t>(location.reach)]);
        stations.push_back(stationText(location.station));
        names.push_back("");
        lenLeft.push_back(static_cast<float>(lengths[0]));
        lenChannel.push_back(static_cast<float>(lengths[1]));
        lenRight.push_back(static_cast<float>(lengths[2]));
        leftBank.push_back(static_cast<float>(s.leftBank));
        rightBank.push_back(static_cast<float>(s.rightBank));
        contr.push_back(static_cast<float>(s.contraction));
        expan.push_back(static_cast<float>(s.expansion));
        leveeLeftSta.push_back(s.levees ? static_cast<float>(s.leveeLeft) : nan);
        leveeLeftElev.push_back(s.levees ? static_cast<float>(s.leveeElevation) : nan);
        leveeRightSta.push_back(s.levees ? static_cast<float>(s.leveeRight) : nan);
        leveeRightElev.push_back(s.levees ? static_cast<float>(s.leveeElevation) : nan);
        // Each info row holds the first point and the count. ground stores two floats per point,
        // hence size()/2: a first section of 120 points gives (0, 120), and the next starts at
        // 120.
        groundInfo.push_back(static_cast<std::int32_t>(ground.size() / 2));
        groundInfo.push_back(static_cast<std::int32_t>(s.ground.size()));
        for (const Point& p : s.ground) {
            ground.push_back(static_cast<float>(p.station));
            ground.push_back(static_cast<float>(p.elevation));
        }
        const auto roughness = roughnessOf(s);
        manningInfo.push_back(static_cast<std::int32_t>(manning.size() / 2));
        manningInfo.push_back(static_cast<std::int32_t>(roughness.size()));
        for (const Point& p : roughness) {
            manning.push_back(static_cast<float>(p.station));
            manning.push_back(static_cast<float>(p.elevation));
        }
        // The start is the number of areas written so far; a section without areas gets a count of
        // 0.
        ineffInfo.push_back(static_cast<std::int32_t>(ineffLeft.size()));
        ineffInfo.push_back(static_cast<std::int32_t>(s.ineffective.size()));
        for (const auto& area : s.ineffective) {
            // Every area stands 9 ft over the channel bottom.
            ineffLeft.push_back(static_cast<float>(area[0]));
            ineffRight.push_back(static_cast<float>(area[1]));
            ineffElevation.push_back(static_cast<float>(s.minCh + 9.0));
            ineffPermanent.push_back(0);
        }
        for (std::size_t p = 0; p < profiles; ++p) {
            const Hydraulics h = hydraulicsOf(model, location, s, static_cast<int>(p));
            const Encroachment e = encroachmentOf(model, location, s, static_cast<int>(p));
            const bool fw = e.method != 0;
            // The fourteenth value is channel velocity from the Froude number, V = Fr √(g D): Fr
            // 0.4 with D 4 ft gives 0.4 × √128.7 ≈ 4.54 ft/s. Both top-width entries get the same
            // value.
            const float values[16] = {static_cast<float>(h.ws),   static_cast<float>(h.eg),
                                      static_cast<float>(h.q),    static_cast<float>(h.qLob),
                                      static_cast<float>(h.qChl), static_cast<float>(h.qRob),
                                      static_cast<float>(h.crit), static_cast<float>(h.dLob),
                                      static_cast<float>(h.dChl), static_cast<float>(h.dRob),
                                      static_cast<float>(h.conv), static_cast<float>(h.topWidth),
                                      static_cast<float>(h.topWidth),
                                      static_cast<float>(h.froude * std::sqrt(kGravity * h.dChl)),
                                      fw ? static_cast<float>(e.left) : nan, fw ? static_cast<float>(e.right) : nan};
            for (std::size_t v = 0; v < 16; ++v)
                results[v][p * n + k] = values[v];
        }
    }

    H5Writer::RecordTable order;
    // The order table uses space-padded text; the geometry Attributes below hold the same strings
    // NUL-terminated.
    order.text("River", 16, true, rivers);
    order.text("Reach", 16, true, reaches);
    order.text("Station", 8, true, stations);
    order.text("Name", 16, true, names);
    out.records(std::string(kOutput) + "/Geometry Info/Cross Section Attributes", order);
    out.strings(std::string(kProfiles) + "/Profile Names", model.profileNames, 16);

    struct Variable {
        const char* dataset;
        const char* quantity;
        const char* unit;
    };
    // The order matches the values array above. Each quantity text must fit 32 characters; the
    // longest fills exactly 32.
    static constexpr Variable variables[16] = {
        {"Water Surface", "Stage", "ft"},
        {"Energy Grade", "Stage", "ft"},
        {"Flow", "Flow", "cfs"},
        {"Additional Variables/Flow Left OB", "Left OB Flow", "cfs"},
        {"Additional Variables/Flow Channel", "Channel Flow", "cfs"},
        {"Additional Variables/Flow Right OB", "Right OB Flow", "cfs"},
        {"Additional Variables/Critical Water Surface", "Critical Water Surface", "ft"},
        {"Additional Variables/Hydraulic Depth Left OB", "Left OB Hydraulic Depth", "ft"},
        {"Additional Variables/Hydraulic Depth Channel", "Channel Hydraulic Depth", "ft"},
        {"Additional Variables/Hydraulic Depth Right OB", "Right OB Hydraulic Depth", "ft"},
        {"Additional Variables/Conveyance Total", "Total Conveyance", "cfs"},
        {"Additional Variables/Top Width Total", "Total Top Width", "ft"},
        {"Additional Variables/Top Width Total including Ineffective", "Total Top Width including Ineffe", "ft"},
        {"Additional Variables/Velocity Channel", "Channel Velocity", "ft/s"},
        {"Additional Variables/Encroachment Station Left", "Left Encroachment Station", "ft"},
        {"Additional Variables/Encroachment Station Right", "Right Encroachment Station", "ft"},
    };
    for (std::size_t v = 0; v < 16; ++v) {
        if (v >= 14 && !model.floodway())
            continue;  // HEC-RAS writes no encroachment stations for a plan without encroachments
        const std::string dataset = cross + "/" + variables[v].dataset;
        // Rows are profiles and columns sections, matching the p × n + k layout of results.
        out.floats(dataset, profiles, n, results[v]);
        out.stringsAttribute(dataset, "Variable_Unit", {variables[v].quantity, variables[v].unit}, 32);
    }

    const std::string geometry = "/Geometry/Cross Sections";
    out.group(geometry);
    H5Writer::RecordTable attributes;
    attributes.text("River", 16, false, rivers);
    attributes.text("Reach", 16, false, reaches);
    attributes.text("RS", 8, false, stations);
    attributes.text("Name", 16, false, names);
    attributes.number("Len Left", lenLeft);
    attributes.number("Len Channel", lenChannel);
    attributes.number("Len Right", lenRight);
    attributes.number("Left Bank", leftBank);
    attributes.number("Right Bank", rightBank);
    attributes.number("Contr", contr);
    attributes.number("Expan", expan);
    attributes.number("Left Levee Sta", leveeLeftSta);
    attributes.number("Left Levee Elev", leveeLeftElev);
    attributes.number("Right Levee Sta", leveeRightSta);
    attributes.number("Right Levee Elev", leveeRightElev);
    // Block mode 0 for every section.
    attributes.integer("Ineff Block Mode", std::vector<std::int32_t>(n, 0));
    out.records(geometry + "/Attributes", attributes);
    out.ints(geometry + "/Station Elevation Info", n, 2, groundInfo);
    // Station-elevation points as a points × 2 table indexed by Station Elevation Info.
    out.floats(geometry + "/Station Elevation Values", ground.size() / 2, 2, ground);
    out.ints(geometry + "/Manning's n Info", n, 2, manningInfo);
    out.floats(geometry + "/Manning's n Values", manning.size() / 2, 2, manning);
    out.ints(geometry + "/Ineffective Info", n, 2, ineffInfo);
    ineffBlocks.number("Left Sta", ineffLeft);
    ineffBlocks.number("Right Sta", ineffRight);
    ineffBlocks.number("Elevation", ineffElevation);
    ineffBlocks.integer("Permanent", ineffPermanent);
    out.records(geometry + "/Ineffective Blocks", ineffBlocks);

    out.group("/Geometry/Structures");
    H5Writer::RecordTable structureTable;
    std::vector<std::string> kinds, sRivers, sReaches, sStations;
    // Only type, river, reach and station are recorded per structure; the result arrays cover
    // cross sections only.
    for (const Location* location : structures) {
        kinds.push_back(location->kind == Kind::Bridge    ? "Bridge"
                        : location->kind == Kind::Culvert ? "Culvert"
                        : location->kind == Kind::Inline  ? "Inline"
                                                          : "Multiple Opening");
        sRivers.push_back(model.river());
        sReaches.push_back(model.reachNames[static_cast<std::size_t>(location->reach)]);
        sStations.push_back(stationText(location->station));
    }
    structureTable.text("Type", 16, false, kinds);
    structureTable.text("River", 16, false, sRivers);
    structureTable.text("Reach", 16, false, sReaches);
    structureTable.text("RS", 8, false, sStations);
    out.records("/Geometry/Structures/Attributes", structureTable);
}

}  // namespace

// Sixteen sections in two reaches with a structure after every third section of a reach give four
// structures, one of each kind. Four profiles select the study's fixed profile names.
ModelOptions exampleOptions()
{
    ModelOptions options;
    options.sections = 16;
    options.profiles = 4;
    options.reaches = 2;
    options.structureEvery = 3;
    options.exampleStudy = true;
    options.baseName = "creek";
    options.riverName = "Alder Creek";
    options.title = "Alder Creek";
    return options;
}

bool writeModel(const ModelOptions& options, const fs::path& dir, ModelSummary& summary, std::string& error)
{
    // Reset first, so a failed call leaves an all-zero summary.
    summary = ModelSummary{};
    if (options.sections < 2 || options.sections > 90000) {
        error = "the number of sections must lie between 2 and 90000";
        return false;
    }
    if (options.profiles < 1 || options.profiles > 20) {
        error = "the number of profiles must lie between 1 and 20";
        return false;
    }
    // At most half as many reaches as sections, so each reach has at least two sections: 5
    // sections allow 2 reaches, of 2 and 3 sections.
    if (options.reaches < 1 || options.reaches > options.sections / 2) {
        error = "the number of reaches must lie between 1 and half the number of sections";
        return false;
    }
    if (options.structureEvery < 0) {
        error = "the structure spacing must not be negative";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    const Model model = buildModel(options);
    const fs::path base = dir / options.baseName;
    // Written in this order, stopping at the first failure. The report comes last because it also
    // fills summary.reportLines.
    const std::pair<bool (*)(const Model&, const fs::path&), const char*> files[] = {
        {writeProject, ".prj"}, {writePlan, ".p01"}, {writeFlow, ".f01"}, {writeGeometry, ".g01"}};
    for (const auto& [write, extension] : files) {
        if (!write(model, fs::path(base.string() + extension))) {
            error = "cannot write " + base.string() + extension;
            return false;
        }
    }
    if (!writeReport(model, fs::path(base.string() + ".rep"), summary)) {
        error = "cannot write " + base.string() + ".rep";
        return false;
    }
    summary.crossSections = model.crossSections;
    summary.bridges = model.bridges;
    summary.culverts = model.culverts;
    summary.inlineStructures = model.inlines;
    summary.multipleOpenings = model.openings;
    const long p = model.profiles();
    // With exampleOptions: 4 × (16 + 2 × 3) + 4 × 4 × 1 = 104.
    summary.csRows = p * (model.crossSections + 2 * (model.bridges + model.culverts + model.inlines))
                     + 4 * p * model.openings;
    return true;
}

bool writeResultsFile(const ModelOptions& options, const std::filesystem::path& dir, std::string& error)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path path = dir / (options.baseName + ".p01.hdf");
    // The model is built again from the options, which gives the same values as writeModel's. Any
    // std::exception, including the writer's runtime_error, becomes the error text and a false
    // return.
    try {
        writeResults(buildModel(options), path);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace hydrovet::bench
