// hydrovet-genmodel: writes a generated HEC-RAS project (project, plan, geometry, steady flow and
// detailed report) for end-to-end runs and speed measurements.
#include "genmodel/model_generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: hydrovet-genmodel --sections N --profiles P [--reaches R] [--structure-every K]\n"
                 "                         [--vary-roughness] [--seed S] [--results] --out DIR\n"
                 "       (--results: also the plan's steady results file DIR/gen.p01.hdf, HEC-RAS 6.5 layout)\n"
                 "       hydrovet-genmodel --example [--out DIR]   (the bundled example project, DIR/creek.*)\n");
}

// Parses a base-10 whole number that must fill the whole text. It rejects empty text, trailing
// characters such as "12x", and values outside ±1,000,000,000, so the cast to int cannot overflow.
// On failure it returns false and leaves value untouched.
bool readInt(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -1000000000L || parsed > 1000000000L)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace hydrovet::bench;
    ModelOptions options;
    std::string out;
    bool example = false;
    bool results = false;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // This is computed before k advances, so an option that needs a value but is the last
        // argument fails its check instead of reading past argv.
        const bool hasValue = k + 1 < argc;
        // Points at the options field a numeric option fills; it stays null when arg is not one of
        // those options.
        int* target = nullptr;
        if (arg == "--example") {
            example = true;
            continue;
        }
        if (arg == "--results") {
            results = true;
            continue;
        }
        if (arg == "--vary-roughness") {
            options.varyRoughness = true;
            continue;
        }
        // The seed is read as an int and must not be negative, so readInt's limit makes
        // 1,000,000,000 the largest seed before it is widened to uint64.
        if (arg == "--seed") {
            int seed = 0;
            if (!hasValue || !readInt(argv[++k], seed) || seed < 0) {
                std::fprintf(stderr, "hydrovet-genmodel: --seed needs a whole number of 0 or more\n");
                return 2;
            }
            options.seed = static_cast<std::uint64_t>(seed);
            continue;
        }
        if (arg == "--sections")
            target = &options.sections;
        else if (arg == "--profiles")
            target = &options.profiles;
        else if (arg == "--reaches")
            target = &options.reaches;
        else if (arg == "--structure-every")
            target = &options.structureEvery;
        // A bad or missing number exits with 2. Negative values pass here, unlike for --seed,
        // because readInt accepts them.
        if (target) {
            if (!hasValue || !readInt(argv[++k], *target)) {
                std::fprintf(stderr, "hydrovet-genmodel: %s needs a whole number\n", arg.c_str());
                return 2;
            }
        } else if (arg == "--out" && hasValue) {
            out = argv[++k];
        } else {
            usage();
            return 2;
        }
    }
    // This is applied after the whole loop, so --example replaces every option parsed on the line,
    // whatever their order, including --seed and --vary-roughness. Only --out and --results keep
    // their effect.
    if (example) {
        options = exampleOptions();
        if (out.empty())
            out = "examples/creek";
    }
    // Without --example, --out is required.
    if (out.empty()) {
        usage();
        return 2;
    }
    ModelSummary summary;
    std::string error;
    if (!writeModel(options, out, summary, error)) {
        std::fprintf(stderr, "hydrovet-genmodel: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s/%s.rep: %ld lines, %ld cross sections, %ld bridges, %ld culverts, %ld inline structures, "
                "%ld multiple openings, %ld cs rows expected\n",
                out.c_str(), options.baseName.c_str(), summary.reportLines, summary.crossSections, summary.bridges,
                summary.culverts, summary.inlineStructures, summary.multipleOpenings, summary.csRows);
    // The results file is written after the model, from the same options into the same directory.
    // Its failure exits with 1, like the model's, while argument errors exit with 2.
    if (results) {
        if (!writeResultsFile(options, out, error)) {
            std::fprintf(stderr, "hydrovet-genmodel: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s/%s.p01.hdf: the steady results of %ld cross sections\n", out.c_str(),
                    options.baseName.c_str(), summary.crossSections);
    }
    return 0;
}
