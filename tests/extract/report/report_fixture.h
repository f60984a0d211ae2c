// Shared pieces of the report reader tests: a copy of the built check database in a temporary
// application directory, a working state pointing at it, a reader state and the statements of
// one reading, and helpers to read rows back and to cut lines from the real reports.
#pragma once

#include <gtest/gtest.h>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/line_source.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"
#include "support/test_support.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::extract::testing {

namespace fs = std::filesystem;

// A check database copy and the objects of one reading, inside one open transaction as a reader
// works; the test reads the rows back through the same connection.
class ReaderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::copySupportFiles(dir.path());
        working.appDir = dir.path();
        db = std::make_unique<checkdb::Database>(checkdb::Database::open(working.checkDatabasePath()));
        transaction = std::make_unique<checkdb::Transaction>(*db);
        out = std::make_unique<ReportStatements>(*db);
        state = std::make_unique<ReaderState>(working);
    }
    void TearDown() override
    {
        out.reset();
        transaction.reset();
        db.reset();
    }

    // Rows of a SELECT as text, one string per row with the fields joined by "|"; Null prints
    // as "Null", numbers in their shortest single text.
    std::vector<std::string> rows(const std::string& sql)
    {
        std::vector<std::string> result;
        auto statement = db->prepare(sql);
        while (statement.step()) {
            const auto row = statement.row();
            std::string text;
            for (int k = 0; k < row.columnCount(); ++k) {
                if (k > 0)
                    text += "|";
                if (row.isNull(k)) {
                    text += "Null";
                    continue;
                }
                const checkdb::Value value = row.get(k);
                const auto& raw = value.raw();
                if (std::holds_alternative<std::string>(raw))
                    text += std::get<std::string>(raw);
                else if (std::holds_alternative<std::int64_t>(raw))
                    text += std::to_string(std::get<std::int64_t>(raw));
                else
                    text += singleTextOf(*row.getSingle(k));
            }
            result.push_back(text);
        }
        return result;
    }

    std::int64_t count(const std::string& table) { return db->rowCount(table); }

    static std::string singleTextOf(float value) { return common::singleText(value); }

    test::TempDir dir;
    app::WorkingState working;
    std::unique_ptr<checkdb::Database> db;
    std::unique_ptr<checkdb::Transaction> transaction;  // one reading writes inside one transaction
    std::unique_ptr<ReportStatements> out;
    std::unique_ptr<ReaderState> state;
};

// The lines of a real report (CR removed), numbered from 1 as an editor shows them: entry 0 is
// empty so that lines[n] is line n.
inline std::vector<std::string> realReportLines(const fs::path& path)
{
    std::vector<std::string> lines{""};
    LineSource source = LineSource::open(path);
    std::string line;
    while (source.next(line))
        lines.push_back(line);
    return lines;
}

// Line number of the first line at or after `from` that begins with `text` (0 when none).
inline std::size_t findLine(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 1)
{
    for (std::size_t n = from; n < lines.size(); ++n)
        if (common::startsWith(lines[n], text))
            return n;
    return 0;
}

// A line source over lines first .. last (inclusive) of `lines`, with CR LF line ends.
inline LineSource linesBetween(const std::vector<std::string>& lines, std::size_t first, std::size_t last)
{
    std::string text;
    for (std::size_t n = first; n <= last && n < lines.size(); ++n)
        text += lines[n] + "\r\n";
    return LineSource::fromText(text);
}

// The real report at sharedDir()/hecras/<folder>/<file>, or nullopt when the folder is absent.
inline std::optional<fs::path> realReport(const std::string& folder, const std::string& file)
{
    const fs::path path = test::sharedDir() / "hecras" / folder / file;
    if (!fs::exists(path))
        return std::nullopt;
    return path;
}

#define HYDROVET_REQUIRE_REAL(pathVar, folder, file)                                                   \
    const auto pathVar##Found = ::hydrovet::extract::testing::realReport(folder, file);               \
    if (!pathVar##Found)                                                                              \
        GTEST_SKIP() << "real HEC-RAS files are absent (" << (test::sharedDir() / "hecras").string() \
                     << ")";                                                                          \
    const fs::path pathVar = *pathVar##Found

}  // namespace hydrovet::extract::testing
