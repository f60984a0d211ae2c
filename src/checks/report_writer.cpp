/*
 * Writes check reports line by line into a staging file and renames that file over the report path
 * at the end. create() opens the staging file and resets the line count, findings and
 * river-and-reach tracking. Every header, listing, section and message line passes through
 * write(), which counts physical lines, so each Finding records the report line it starts on.
 * end() writes the end line, closes the file and publishes it; fail() closes and publishes
 * whatever was written. A file failure keeps its first cause in failureCause_ and is thrown as
 * ReportError.
 */
#include "checks/report_writer.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "checkdb/database.h"

namespace hydrovet::checks {

namespace {

// The system's reason for the last failed file operation (`error` is errno right after it).
std::string systemReason(int error) {
    // An errno of 0 means the writer failed without a system error, so a generic reason is given
    // instead of the "Success"-style text of error 0.
    return error != 0 ? std::generic_category().message(error) : std::string("the file cannot be written");
}

std::string toReportText(const QString& text) {
    // The report is 8-bit text; characters outside Latin-1 are replaced by Qt's conversion rather
    // than widening the file.
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

ReportClock systemClock() {
    return [] {
        const QLocale locale = QLocale::system();
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        // The long form may name the time zone; the report shows the clock time only.
        timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        timeFormat = timeFormat.trimmed();
        return ReportTime{toReportText(locale.toString(QDate::currentDate(), QLocale::ShortFormat)),
                          toReportText(locale.toString(QTime::currentTime(), timeFormat))};
    };
}

ReportClock fixedClock(std::string date, std::string time) {
    return [date = std::move(date), time = std::move(time)] { return ReportTime{date, time}; };
}

std::string selectedProfilesLine(const app::WorkingState& state) {
    std::string text = "Selected profiles: " + state.naturalProfileName;
    // A floodway profile of 0 means none was chosen, and the line then names only the natural
    // profile.
    if (state.floodwayProfile != 0) text += ";" + state.floodwayProfileName;
    return text;
}

// A negative count is clamped to 0 and gives an empty line.
std::string dashes(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), '-'); }

CheckReport::CheckReport(std::string procedureName, std::filesystem::path path, ReportClock clock)
    : procedureName_(std::move(procedureName)), path_(std::move(path)), clock_(std::move(clock)) {
    // An empty clock would throw when header() calls it, so the system clock takes its place.
    if (!clock_) clock_ = systemClock();
}

const std::string& CheckReport::fileFailure(const char* what, const std::string& reason) {
    // Only the first cause is kept, so a close failure after a write failure still reports the
    // write failure.
    if (failureCause_.empty()) failureCause_ = std::string(what) + " the report " + path_.string() + ": " + reason;
    return failureCause_;
}

void CheckReport::create() {
    // Resetting closes any writer left from an earlier create(); a staging path set by
    // stageThrough is kept.
    writer_.reset();
    if (!staging_) staging_ = std::filesystem::path(path_.string() + ".tmp");
    // errno is cleared before opening and read right after, so a stale or later value is never
    // reported as the reason.
    errno = 0;
    writer_.emplace(*staging_);
    const int error = errno;
    lineCount_ = 0;
    completed_ = false;
    written_ = false;
    failureCause_.clear();
    findings_.clear();
    haveRiverReach_ = false;
    if (!writer_->ok()) {
        // With no writer, publish() finds nothing to rename, and fail() leaves the path alone.
        writer_.reset();  // nothing to rename
        throw ReportError(fileFailure("Cannot create", systemReason(error)));
    }
}

// Splits on CR LF only: "a\r\nb" gives two lines, a trailing CR LF adds an empty one, and empty
// text gives one empty line.
std::vector<std::string> CheckReport::physicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
}

void CheckReport::write(std::string_view text) {
    if (!writer_) throw ReportError("the report " + path_.string() + " is not open");
    errno = 0;
    writer_->line(text);
    if (!writer_->ok()) throw ReportError(fileFailure("Cannot write", systemReason(errno)));
    // Counted only after a successful write, so lineCount_ stays equal to the lines really in the
    // file.
    lineCount_ += static_cast<int>(physicalLines(text).size());
}

void CheckReport::line(std::string_view text) { write(text); }

void CheckReport::line(const common::ReportLine& reportLine) { write(reportLine.str()); }

void CheckReport::emptyLines(int count) {
    for (int i = 0; i < count; ++i) write("");
}

void CheckReport::header(const app::WorkingState& state, const ReportTitle& title,
                         const std::optional<std::string>& profileLine) {
    line(common::ReportLine().tab(title.titleTab).text(title.title));
    if (title.subtitleTab > 0) line(common::ReportLine().tab(title.subtitleTab).text(title.subtitle));
    emptyLines(title.emptyLinesAfterTitles);
    const std::pair<const char*, std::string> files[] = {
        {"Project File:", state.projectFile}, {"Plan File:", state.planFile},
        {"Geometry File:", state.geometryFile}, {"Flow File:", state.flowFile},
        {"Report File:", path_.string()}};
    for (const auto& [label, file] : files) line(common::ReportLine().text(label).tab(17).text(file));
    // The file the extracted data came from (the detailed report or the results file), and the
    // facts of the run that no file read gave.
    if (!state.dataSourceFile.empty())
        line(common::ReportLine().text("Data File:").tab(17).text(state.dataSourceFile));
    for (const std::string& fact : state.facts.unknownFacts) line(fact);
    line(profileLine ? *profileLine : selectedProfilesLine(state));
    const ReportTime now = clock_();
    line("Date: " + now.date);
    line("Time: " + now.time);
    emptyLines(2);
}

void CheckReport::listingHeadings(const ListingHeadings& headings) {
    common::ReportLine headingLine;
    for (const auto& [column, text] : headings.columns) headingLine.tab(column).text(text);
    line(headingLine);
    line(dashes(headings.dashes));
    haveRiverReach_ = false;
}

bool CheckReport::riverReach(const std::string& river, const std::string& reach) {
    // The first call after listingHeadings always writes, because haveRiverReach_ was cleared
    // there.
    if (haveRiverReach_ && checkdb::compareText(river, lastRiver_) == 0 &&
        checkdb::compareText(reach, lastReach_) == 0)
        return false;
    line(river + "," + reach);
    haveRiverReach_ = true;
    lastRiver_ = river;
    lastReach_ = reach;
    return true;
}

void CheckReport::section(int emptyLinesBefore, std::string_view title, int dashCount) {
    emptyLines(emptyLinesBefore);
    line(title);
    line(dashes(dashCount));
}

const Finding& CheckReport::message(Layout layout, std::string_view code, const std::vector<std::string>& text,
                                    const Place& place, int stationTab) {
    std::vector<std::string> location;
    // A location line is written only when a column is given and the place has a station.
    if (stationTab != kNoLocationLine && place.station)
        location.push_back(common::ReportLine().tab(1).text("RS:").tab(stationTab).number(*place.station).str());
    return messageWithLocation(layout, code, text, place, location);
}

const Finding& CheckReport::messageWithLocation(Layout layout, std::string_view code,
                                                const std::vector<std::string>& text, const Place& place,
                                                const std::vector<std::string>& locationLines) {
    return writeMessage(layout, code, text, place, locationLines, true);
}

const Finding& CheckReport::messageAWithoutEmptyLine(std::string_view code, const std::vector<std::string>& text,
                                                     const Place& place) {
    return writeMessage(Layout::A, code, text, place, {}, false);
}

const Finding& CheckReport::writeMessage(Layout layout, std::string_view code, const std::vector<std::string>& text,
                                         const Place& place, const std::vector<std::string>& locationLines,
                                         bool emptyLineBefore) {
    Finding finding;
    finding.code = std::string(code);
    finding.river = place.river;
    finding.reach = place.reach;
    finding.station = place.station;
    finding.section = place.section;
    finding.structure = place.structure;

    std::vector<std::string> printed;
    for (const std::string& location : locationLines) printed.push_back(location);
    // A message with no text still gets its code line, with nothing after the code.
    const std::string first = text.empty() ? std::string() : text.front();
    if (layout == Layout::A)
        printed.push_back(common::ReportLine().tab(1).text(code).tab(10).text(first).str());
    else
        printed.push_back(std::string(code) + "  " + first);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (layout == Layout::A)
            printed.push_back(common::ReportLine().tab(10).text(text[i]).str());
        else
            printed.push_back("          " + text[i]);
    }

    if (emptyLineBefore) emptyLines(1);
    // Taken after the empty line, so it points at the first printed line: with 40 lines written,
    // the empty line is 41 and reportLine is 42.
    finding.reportLine = lineCount_ + 1;
    for (const std::string& printedLine : printed) {
        write(printedLine);
        // The finding holds the physical lines, so a printed line with an embedded CR LF becomes
        // several entries, matching lineCount_.
        for (std::string& physical : physicalLines(printedLine)) finding.lines.push_back(std::move(physical));
    }
    findings_.push_back(std::move(finding));
    // The reference stays valid only until the next message is added to findings_.
    return findings_.back();
}

void CheckReport::end(std::string_view endLine) {
    emptyLines(1);
    line(endLine);
    errno = 0;
    // A failed close counts as a write failure, because buffered lines may not have reached the
    // file.
    if (!writer_ || !writer_->close()) throw ReportError(fileFailure("Cannot write", systemReason(errno)));
    // completed_ is set only after the rename succeeds, so a report left under the staging name
    // never counts as complete.
    if (!publish()) throw ReportError(failureCause_);
    completed_ = true;
}

bool CheckReport::publish() noexcept {
    if (!staging_ || !writer_) return true;
    std::error_code ec;
    // A staging file that is already gone counts as published.
    if (!std::filesystem::exists(*staging_, ec)) return true;
    std::filesystem::rename(*staging_, path_, ec);
    if (ec) {
        // Another system's rename does not replace a file: the older report goes first.
        std::error_code removed;
        // Only a regular file at the report path is removed; the second rename's result decides
        // success.
        if (std::filesystem::is_regular_file(path_, removed) && std::filesystem::remove(path_, removed))
            std::filesystem::rename(*staging_, path_, ec);
    }
    if (!ec) {
        written_ = true;
        return true;
    }
    // Building the cause can throw while allocating, and this function must not throw.
    try {
        fileFailure("Cannot replace", ec.message());
    } catch (...) {
    }
    return false;
}

void CheckReport::fail(platform::Ui& ui) noexcept {
    try {
        if (writer_) writer_->close();
    } catch (...) {
    }
    // The lines written so far still replace the report; only when that rename fails is the
    // staging file deleted.
    if (!publish() && staging_) {
        std::error_code ec;
        std::filesystem::remove(*staging_, ec);  // no stray copy beside the report
    }
    completed_ = false;
    try {
        std::string text = "ERROR: " + procedureName_ + "()";
        // The cause goes on a second line with CR LF, matching the report's line ends.
        if (!failureCause_.empty()) text += "\r\n" + failureCause_;
        ui.message(text, platform::Icon::Information);
    } catch (...) {
    }
}

CheckResult CheckReport::result() const {
    return CheckResult{path_.string(), completed_, findings_, written_};
}

}  // namespace hydrovet::checks
