#include "checkdb/schema.h"

#include <QFile>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "common/numbers.h"

namespace hydrovet::checkdb {

namespace {

// A resource path begins with ':'. The bytes are copied without text conversion, so the script and
// CSV text reach SQLite as stored.
std::string readResource(const char* name) {
    QFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing built-in file ") + name);
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Splits at every comma with no quoting rules, so a cell cannot hold a comma, and CR characters
// are dropped. An empty line yields one empty cell, and "a,,b" yields three cells with an empty
// middle one.
std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// The lines of a delivered text file without their CR LF or LF ends, empty lines left out.
std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For example, "a\r\n\r\nb" gives "a" and "b": the blank middle line is skipped, and the last
    // line needs no terminator.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Loads one reference table from its CSV text: a header naming the fields, then the rows in
// their stored order. Numbers go into numeric fields as the database's field type wants them
// (single-precision fields get the float value).
void loadReferenceRows(Database& db, std::string_view table, const std::string& csv) {
    const std::vector<std::string> lines = nonEmptyLines(csv);
    if (lines.empty()) throw std::runtime_error("empty reference table " + std::string(table));
    const std::vector<std::string> fields = splitCsvLine(lines.front());

    std::vector<bool> numeric;
    for (const auto& f : fields) {
        // A new statement is prepared for each field. A header name that the table lacks stops the
        // load. Only the exact declared types REAL and INTEGER count as numeric, so a cell under
        // any other type is inserted as text.
        auto st = db.prepare("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
        st.bindAll({std::string(table), f});
        if (!st.step()) throw std::runtime_error("reference table " + std::string(table) + " has no field " + f);
        const std::string type = st.row().text("type");
        numeric.push_back(type == "REAL" || type == "INTEGER");
    }

    Inserter insert(db, table, fields);
    // The row number in the error counts from 1 after the header and counts only non-empty lines.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto cells = splitCsvLine(lines[i]);
        if (cells.size() != fields.size())
            throw std::runtime_error("reference table " + std::string(table) + ": wrong cell count in row " +
                                     std::to_string(i));
        std::vector<Value> values;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (numeric[c])
                values.emplace_back(common::readSingle(cells[c]));
            else
                values.emplace_back(cells[c]);
        }
        insert.insert(values);
    }
}

}  // namespace

void createDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    // An existing file is refused before anything is opened, so the catch below only ever removes
    // a file this call created.
    if (std::filesystem::exists(path, ec)) throw std::runtime_error(path.string() + " already exists");
    try {
        Database db = Database::create(path);
        Transaction tx(db);
        db.execScript(readResource(":/checkdb/schema.sql"));
        loadReferenceRows(db, "pipearch", readResource(":/checkdb/reference/pipearch.csv"));
        loadReferenceRows(db, "culvertlosscoef", readResource(":/checkdb/reference/culvertlosscoef.csv"));
        loadReferenceRows(db, "culvertnvalue", readResource(":/checkdb/reference/culvertnvalue.csv"));
        // The Database lives inside the try, so it is closed during unwinding before the catch
        // removes the file. A required table that is still missing after the commit removes the
        // whole file as well.
        tx.commit();
        for (auto table : kRequiredTables)
            if (!db.findTable(table)) throw std::runtime_error("schema lacks table " + std::string(table));
    } catch (...) {
        std::filesystem::remove(path, ec);
        throw;
    }
}

void ensureSchemaIndexes(Database& db) {
    const std::string create = "CREATE INDEX ";
    for (const auto& line : nonEmptyLines(readResource(":/checkdb/schema.sql"))) {
        // Only lines that begin with exactly "CREATE INDEX " are taken, so each index statement of
        // the script must sit on one line in that spelling. A DbError passes that line over and
        // the next one is tried.
        if (line.compare(0, create.size(), create) != 0) continue;
        try {
            db.exec("CREATE INDEX IF NOT EXISTS " + line.substr(create.size()));
        } catch (const DbError&) {
        }
    }
}

}  // namespace hydrovet::checkdb
