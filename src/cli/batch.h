// The review of many projects in one run of hydrovet-cli: each project is reviewed by a child
// hydrovet-cli in its own copy of the application directory's support files, a number of them
// at a time; each child's output is printed as one block when it ends, and a summary table (and,
// if asked, a CSV file) ends the run. The children tell the batch how far their extraction has
// read (lines kProgressLinePrefix + "DONE TOTAL LINES" on stderr, which the blocks leave out).
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::cli {

// The environment variable that, set to "1", has hydrovet-cli write its progress lines for a
// batch review.
inline constexpr const char* kProgressVariable = "HYDROVET_PROGRESS_LINES";

// One project of a batch: its file and the name its output lines and summary row carry.
struct BatchProject {
    std::filesystem::path file;
    QString name;
};

// Whether `file` is a HEC-RAS project file: a file ending in .prj (any case) that holds a
// "Proj Title=" line. GIS projection files and other .prj files do not.
bool isHecRasProject(const std::filesystem::path& file);

// The HEC-RAS project files under `dir`, recursively, in the order of their paths, named by
// their paths relative to `dir`. A .prj file that cannot be read is listed (its review fails
// with the reason) rather than skipped in silence.
std::vector<BatchProject> findProjects(const std::filesystem::path& dir);

// The options a child run repeats: every option of `options` the parser saw, except those named
// in `skip`, with their values, in the order of `options`.
QStringList forwardedArguments(const QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                               const QStringList& skip);

struct BatchSettings {
    std::filesystem::path appDir;       // holds the support files each child gets a copy of
    QStringList childArguments;         // options every child repeats
    int jobs = 1;                       // children at a time
    std::optional<QString> summaryFile; // the CSV file of the summary
    bool keepDatabase = false;          // leave each project's working directory in place
};

// The check columns of the summary, in this order.
extern const QStringList kSummaryChecks;

// What became of one project.
struct BatchOutcome {
    enum class Result { Reviewed, Refused, Failed };
    Result result = Result::Failed;
    QString message;                    // the first line of a refusal's message, the reason of a failure
    std::vector<std::optional<int>> findings = std::vector<std::optional<int>>(5);  // per kSummaryChecks
    double seconds = 0.0;
};

// Reads a finished child's output into an outcome (`exitCode` of a normal exit; nullopt for a
// crash).
BatchOutcome readChildOutput(std::optional<int> exitCode, const QByteArray& out, const QByteArray& err);

// The summary as a CSV text (RFC 4180: CR LF line ends, fields quoted when they hold a comma,
// a quote or a line end).
std::string summaryCsv(const std::vector<BatchProject>& projects, const std::vector<BatchOutcome>& outcomes);

// Reviews the projects and prints each child's output block and the summary to `out`;
// messages of the batch itself go to `err`. Returns 0 when every project was reviewed, 1
// otherwise. An interrupt (SIGINT, SIGTERM, SIGHUP) asks the running children to stop as an
// interrupt of a single review does (they are ended after a while if they do not), removes their
// working directories and returns 128 + the signal's number without the summary.
int runBatch(const std::vector<BatchProject>& projects, const BatchSettings& settings, std::ostream& out,
             std::ostream& err);

}  // namespace hydrovet::cli
