// hydrovet-bench: speed of the extraction on a generated model. For one model it measures, in
// one run: reading the report file; the storage floor (the rows the extraction produced, read
// back and bulk-loaded into an empty database file with one prepared statement per table inside
// one transaction); dataExtract as a whole and by progress step; each extraction procedure on
// its own; and each check that exists. With --results, the same model's steady results file is
// written too and measured the same way (reading it, dataExtract from it, its storage floor). One
// line per figure; the last is "extract/floor = R", after "results extract/floor = R" with --results.
// Peak memory: run it under /usr/bin/time -v.
#include "bench_steps.h"
#include "genmodel/model_generator.h"

#include "state/working_state.h"
#include "checkdb/database.h"
#include "checks/fw_check.h"
#include "checks/mp_check.h"
#include "checks/nt_check.h"
#include "checks/xs_check.h"

#include "checks/structure/structure_check.h"
#include "extract/derive/check_tables.h"
#include "extract/pipeline.h"
#include "extract/hdf/results_file.h"
#include "findings/report_findings.h"
#include "extract/report/line_source.h"
#include "extract/report/report_reader.h"
#include "platform/ui.h"

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace hydrovet;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void figure(const std::string& name, double value, const char* unit = "s")
{
    std::printf("%-44s = %10.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// Peak resident memory of the process so far, in megabytes.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Processor time of the process so far (user and system), in seconds: on a shared machine it
// moves much less than the wall clock when others compete for the processors.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void count(const std::string& name, long long value)
{
    std::printf("%-44s = %10lld\n", name.c_str(), value);
    std::fflush(stdout);
}

// A Ui that shows nothing, keeps every message and times the progress steps.
class TimingUi : public platform::Ui {
public:
    void message(std::string_view text, platform::Icon, std::string_view = {}) override
    {
        messages.emplace_back(text);
    }
    bool askYesNo(std::string_view text, platform::Icon, std::string_view = {}) override
    {
        messages.emplace_back(text);
        return false;
    }
    void setBusy(bool) override {}
    void progress(int, std::string_view label) override
    {
        const auto now = Clock::now();
        if (!steps.empty() && steps.back().label == label)
            return;  // the bar's last moves repeat the last label
        steps.push_back({std::string(label), now});
    }
    void processEvents() override {}

    struct Step {
        std::string label;
        Clock::time_point start;
    };
    std::vector<std::string> messages;
    std::vector<Step> steps;
};

fs::path programDir(const char* argv0)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(argv0).parent_path();
}

bool reportMessages(const TimingUi& ui, const std::string& what)
{
    for (const auto& message : ui.messages)
        std::fprintf(stderr, "hydrovet-bench: %s showed: %s\n", what.c_str(), message.c_str());
    return ui.messages.empty();
}

// Copies the rows of every table the extraction filled from `source` into a new database file
// at `target` holding the same tables and indexes; times the load alone (reading included, it
// streams) and returns the number of rows.
long long storageFloor(const fs::path& source, const fs::path& target, double& loadSeconds)
{
    std::error_code ec;
    fs::remove(target, ec);
    checkdb::Database from = checkdb::Database::open(source);
    checkdb::Database to = checkdb::Database::create(target);
    std::vector<std::string> tables;
    {
        auto schema = from.prepare("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                   "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END, rowid");
        while (schema.step()) {
            const auto row = schema.row();
            to.execScript(*row.getText(2));
            if (*row.getText(0) == "table")
                tables.push_back(*row.getText(1));
        }
    }
    long long rows = 0;
    const auto start = Clock::now();
    {
        checkdb::Transaction transaction(to);
        for (const auto& table : tables) {
            const auto fields = from.fieldNames(table);
            checkdb::Inserter insert(to, table, fields);
            auto select = from.prepare("SELECT * FROM " + checkdb::quoteName(table));
            std::vector<checkdb::Value> values(fields.size());
            while (select.step()) {
                const auto row = select.row();
                for (std::size_t k = 0; k < fields.size(); ++k)
                    values[k] = row.get(static_cast<int>(k));
                insert.insert(values);
                ++rows;
            }
        }
        transaction.commit();
    }
    loadSeconds = seconds(start, Clock::now());
    return rows;
}

// Drops the schema's indexes on the location key (river, reach, river station), to measure the
// extraction as it ran before they were part of the schema. Returns how many were dropped.
int dropLocationIndexes(const fs::path& path)
{
    checkdb::Database db = checkdb::Database::open(path);
    std::vector<std::string> names;
    auto st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_location' ESCAPE '\\'");
    while (st.step())
        names.push_back(st.row().text("name"));
    st = checkdb::Statement();
    for (const auto& name : names)
        db.exec("DROP INDEX " + checkdb::quoteName(name));
    return static_cast<int>(names.size());
}

void usage()
{
    std::fprintf(stderr,
                 "usage: hydrovet-bench --sections N --profiles P [--reaches R] [--structure-every K] [--dir DIR]\n"
                 "                      [--without-location-indexes] [--procedures-only] [--results]\n"
                 "       (generates the model into DIR, default /tmp/hydrovet-bench-N, and measures its extraction;\n"
                 "       --without-location-indexes first drops the check database's indexes on river, reach and\n"
                 "       river station, to measure the extraction without them; --procedures-only skips dataExtract\n"
                 "       and the storage floor and prints the peak memory after each procedure; --results also measures\n"
                 "       the extraction from the model's steady results file)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::ModelOptions options;
    options.structureEvery = 25;
    fs::path dir;
    bool withoutLocationIndexes = false;
    bool proceduresOnly = false;
    bool withResults = false;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--without-location-indexes") {
            withoutLocationIndexes = true;
            continue;
        }
        if (arg == "--results") {
            withResults = true;
            continue;
        }
        if (arg == "--procedures-only") {
            proceduresOnly = true;
            continue;
        }
        if (k + 1 >= argc) {
            usage();
            return 2;
        }
        const std::string value = argv[++k];
        if (arg == "--sections")
            options.sections = std::atoi(value.c_str());
        else if (arg == "--profiles")
            options.profiles = std::atoi(value.c_str());
        else if (arg == "--reaches")
            options.reaches = std::atoi(value.c_str());
        else if (arg == "--structure-every")
            options.structureEvery = std::atoi(value.c_str());
        else if (arg == "--dir")
            dir = value;
        else {
            usage();
            return 2;
        }
    }
    if (dir.empty())
        dir = fs::temp_directory_path() / ("hydrovet-bench-" + std::to_string(options.sections));

    try {
        // The model and an application directory with the support files.
        bench::ModelSummary summary;
        std::string error;
        auto start = Clock::now();
        if (!bench::writeModel(options, dir / "model", summary, error)) {
            std::fprintf(stderr, "hydrovet-bench: %s\n", error.c_str());
            return 1;
        }
        figure("generate model", seconds(start, Clock::now()));
        count("report lines", summary.reportLines);
        count("cross sections", summary.crossSections);
        count("structures", summary.bridges + summary.culverts + summary.inlineStructures + summary.multipleOpenings);
        count("profiles", options.profiles);

        const fs::path appDir = dir / "app";
        fs::create_directories(appDir);
        const fs::path bin = programDir(argv[0]);
        for (const char* name : {"check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"})
            fs::copy_file(bin / name, appDir / name, fs::copy_options::overwrite_existing);
        if (withoutLocationIndexes)
            count("location indexes dropped", dropLocationIndexes(appDir / "check.mdb"));
        const fs::path pristine = dir / "check.pristine.mdb";
        fs::copy_file(appDir / "check.mdb", pristine, fs::copy_options::overwrite_existing);

        app::WorkingState state;
        state.appDir = appDir;
        const std::string base = (dir / "model" / options.baseName).string() + ".";
        state.projectFile = base + "prj";
        state.projectBase = base;
        state.planFile = base + "p01";
        state.geometryFile = base + "g01";
        state.flowFile = base + "f01";
        state.currentReportFile = base + "rep";
        state.workStage = 1;

        // Reading the report file line by line, nothing else.
        start = Clock::now();
        {
            auto lines = extract::LineSource::open(state.currentReportFile);
            std::string line;
            std::size_t bytes = 0;
            while (lines.next(line))
                bytes += line.size();
            if (bytes == 0)
                return 1;
        }
        figure("read report file", seconds(start, Clock::now()));
        figure("peak memory before extracting", peakMegabytes(), "MB");

        double extractSeconds = 0;
        double floorSeconds = 0;
        if (!proceduresOnly) {
            // dataExtract as a whole, split by its progress steps.
            TimingUi ui;
            start = Clock::now();
            extract::dataExtract(state, ui);
            const auto end = Clock::now();
            extractSeconds = seconds(start, end);
            if (!reportMessages(ui, "dataExtract") || state.extractionFailed) {
                std::fprintf(stderr, "hydrovet-bench: the extraction failed\n");
                return 1;
            }
            figure("dataExtract", extractSeconds);
            figure("peak memory after dataExtract", peakMegabytes(), "MB");
            for (std::size_t k = 0; k < ui.steps.size(); ++k) {
                const auto stepEnd = k + 1 < ui.steps.size() ? ui.steps[k + 1].start : end;
                figure("  step \"" + ui.steps[k].label + "\"", seconds(ui.steps[k].start, stepEnd));
            }

            // The storage floor: the rows just extracted, loaded once more into an empty file.
            const long long rows = storageFloor(state.checkDatabasePath(), dir / "floor.mdb", floorSeconds);
            count("rows extracted (all tables)", rows);
            figure("storage floor (bulk load of those rows)", floorSeconds);
        }

        // The same model from its steady results file: read alone, extracted, its floor.
        double resultsExtractSeconds = 0;
        double resultsFloorSeconds = 0;
        if (withResults && !proceduresOnly) {
            start = Clock::now();
            if (!bench::writeResultsFile(options, dir / "model", error)) {
                std::fprintf(stderr, "hydrovet-bench: %s\n", error.c_str());
                return 1;
            }
            figure("generate results file", seconds(start, Clock::now()));
            const std::string resultsPath = base + "p01.hdf";
            count("results file bytes", static_cast<long long>(fs::file_size(resultsPath)));
            start = Clock::now();
            const auto read = extract::hdf::readSteadyResults(resultsPath);
            figure("read results file (HDF5, checked)", seconds(start, Clock::now()));
            count("  results sections", static_cast<long long>(read.sections.size()));

            fs::copy_file(pristine, state.checkDatabasePath(), fs::copy_options::overwrite_existing);
            state.dataSource = app::DataSource::Results;
            state.resultsFile = resultsPath;
            TimingUi ui;
            start = Clock::now();
            extract::dataExtract(state, ui);
            const auto end = Clock::now();
            resultsExtractSeconds = seconds(start, end);
            if (!reportMessages(ui, "dataExtract from the results file") || state.extractionFailed) {
                std::fprintf(stderr, "hydrovet-bench: the extraction from the results file failed\n");
                return 1;
            }
            figure("dataExtract from the results file", resultsExtractSeconds);
            for (std::size_t k = 0; k < ui.steps.size(); ++k) {
                const auto stepEnd = k + 1 < ui.steps.size() ? ui.steps[k + 1].start : end;
                figure("  step \"" + ui.steps[k].label + "\"", seconds(ui.steps[k].start, stepEnd));
            }
            const long long rows = storageFloor(state.checkDatabasePath(), dir / "floor-results.mdb", resultsFloorSeconds);
            count("rows extracted from the results file", rows);
            figure("storage floor of those rows", resultsFloorSeconds);
            state.dataSource = app::DataSource::Report;
        }

        // Each procedure on its own, in the order of the extraction, from a fresh database.
        fs::copy_file(pristine, state.checkDatabasePath(), fs::copy_options::overwrite_existing);
        TimingUi stepUi;
        start = Clock::now();
        if (extract::getReportData(state, stepUi, state.currentReportFile) != 0 || !reportMessages(stepUi, "getReportData"))
            return 1;
        figure("  procedure getReportData", seconds(start, Clock::now()));
        if (proceduresOnly)
            figure("    peak memory after it", peakMegabytes(), "MB");
        const auto steps = bench::derivationSteps();
        for (const auto& [name, run] : steps) {
            start = Clock::now();
            const int result = run(state, stepUi);
            figure("  procedure " + name, seconds(start, Clock::now()));
            if (proceduresOnly)
                figure("    peak memory after it", peakMegabytes(), "MB");
            if (result != 0 || !reportMessages(stepUi, name)) {
                std::fprintf(stderr, "hydrovet-bench: %s failed\n", name.c_str());
                return 1;
            }
        }

        // The checks that exist, on the natural profile (and the floodway profile when there is one).
        state.naturalProfile = 1;
        state.naturalProfileName = state.profileNames.empty() ? std::string() : state.profileNames.front();
        if (state.profileCount > 1) {
            state.floodwayProfile = state.profileCount;
            state.floodwayProfileName = state.profileNames.back();
        }
        state.profileSelectionDone = true;
        state.workStage = 2;
        TimingUi checkUi;
        start = Clock::now();
        bench::buildNtTable(state, checkUi);
        figure("  procedure createNTtable (profile choice)", seconds(start, Clock::now()));
        start = Clock::now();
        double cpu = processorSeconds();
        const auto nt = checks::NTCheck(state, checkUi);
        figure("check NTCheck", seconds(start, Clock::now()));
        figure("  processor time", processorSeconds() - cpu);
        if (proceduresOnly)
            figure("    peak memory after it", peakMegabytes(), "MB");
        if (!reportMessages(checkUi, "NTCheck"))
            return 1;
        (void)nt;

        // The XS check on the same profile choice (its table was built by the extraction).
        start = Clock::now();
        cpu = processorSeconds();
        const auto xs = checks::XSCheck(state, checkUi);
        figure("check XSCheck", seconds(start, Clock::now()));
        figure("  processor time", processorSeconds() - cpu);
        if (!reportMessages(checkUi, "XSCheck") || !xs.completed)
            return 1;
        count("  XSCheck findings", static_cast<long long>(xs.findings.size()));

        // The floodway check on the same choice, with the default allowable surcharge.
        if (state.floodwayProfile != 0) {
            state.allowableSurcharge = 1.0f;
            start = Clock::now();
            cpu = processorSeconds();
            const auto fw = checks::FWCheck(state, checkUi);
            figure("check FWCheck", seconds(start, Clock::now()));
            figure("  processor time", processorSeconds() - cpu);
            if (!reportMessages(checkUi, "FWCheck") || !fw.completed)
                return 1;
            count("  FWCheck findings", static_cast<long long>(fw.findings.size()));
            if (proceduresOnly)
                figure("    peak memory after it", peakMegabytes(), "MB");
        }

        // The structure check on the natural and floodway choice made above (the allowable surcharge
        // its command would ask for).
        if (state.allowableSurcharge == 0.0f)
            state.allowableSurcharge = 1.0f;
        start = Clock::now();
        cpu = processorSeconds();
        const auto br = checks::strucCheck(state, checkUi);
        figure("check strucCheck", seconds(start, Clock::now()));
        figure("  processor time", processorSeconds() - cpu);
        if (!reportMessages(checkUi, "strucCheck") || !br.completed)
            return 1;
        count("structure findings", static_cast<long long>(br.findings.size()));

        // The multiple profile check on the first two to four profiles.
        if (state.profileCount > 1) {
            state.naturalProfile = 0;
            state.floodwayProfile = 0;
            state.selectedProfiles.fill(0);
            state.selectedProfileNames.fill("");
            const int selected = std::min<int>(state.profileCount, 4);
            for (int k = 1; k <= selected; ++k) {
                state.selectedProfiles[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
                state.selectedProfileNames[static_cast<std::size_t>(k)] = state.profileNames[static_cast<std::size_t>(k - 1)];
            }
            state.multipleProfileMode = true;
            start = Clock::now();
            extract::createMultiProfile(state, checkUi);
            figure("  procedure createMultiProfile (choice)", seconds(start, Clock::now()));
            start = Clock::now();
            cpu = processorSeconds();
            const auto mp = checks::multiProfileCheck(state, checkUi);
            figure("check multiProfileCheck", seconds(start, Clock::now()));
            figure("  processor time", processorSeconds() - cpu);
            if (!reportMessages(checkUi, "multiProfileCheck") || !mp.completed)
                return 1;
            count("  multiProfileCheck findings", static_cast<long long>(mp.findings.size()));
            if (proceduresOnly)
                figure("    peak memory after it", peakMegabytes(), "MB");
        }

        // The findings panel of the desktop reading the findings of a report opened from disk:
        // the report's text read and its findings parsed, for the NT, XS and structure reports.
        for (const checks::CheckResult* result : {&nt, &xs, &br}) {
            start = Clock::now();
            std::ifstream in(result->reportPath, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto read = findings::readReportFindings(text);
            figure("findings read back from " + fs::path(result->reportPath).filename().string(),
                   seconds(start, Clock::now()));
            count("  findings read back", static_cast<long long>(read.size()));
        }

        if (withResults && !proceduresOnly)
            std::printf("results extract/floor = %.2f\n", resultsExtractSeconds / resultsFloorSeconds);
        if (!proceduresOnly)
            std::printf("extract/floor = %.2f\n", extractSeconds / floorSeconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hydrovet-bench: %s\n", e.what());
        return 1;
    }
}
