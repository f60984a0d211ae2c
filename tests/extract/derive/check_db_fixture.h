// A copy of the built check database in a temporary application directory, with helpers to put
// hand-made rows into the extracted tables and to read a table back as text, one line per row.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "common/numbers.h"
#include "platform/ui.h"
#include "support/test_support.h"

namespace hydrovet::test {

using Fields = std::vector<std::pair<std::string, checkdb::Value>>;

class DerivationDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        copySupportFiles(dir.path());
        state.appDir = dir.path();
        state.profileCount = 2;
        // The test's own connection, for putting rows in and reading them back; the procedures
        // open theirs. Its commits need not reach the disk.
        fixtureDb.emplace(checkdb::Database::open(state.checkDatabasePath()));
        fixtureDb->exec("PRAGMA synchronous = OFF");
    }

    checkdb::Database& open() { return *fixtureDb; }

    void insert(const std::string& table, const Fields& fields) { fixtureDb->insertRow(table, fields); }
    void insertAll(const std::string& table, const std::vector<Fields>& rows) {
        checkdb::Transaction tx(*fixtureDb);
        for (const auto& r : rows) fixtureDb->insertRow(table, r);
    }

    // The rows of a SELECT, each as its values joined by "|": Null as "Null", numbers as the
    // shortest text of their single value, text as it is.
    std::vector<std::string> rows(const std::string& sql) {
        auto st = fixtureDb->prepare(sql);
        std::vector<std::string> out;
        while (st.step()) {
            const auto row = st.row();
            std::string line;
            for (int i = 0; i < row.columnCount(); ++i) {
                if (i) line += "|";
                const checkdb::Value value = row.get(i);
                const auto& v = value.raw();
                if (std::holds_alternative<std::monostate>(v))
                    line += "Null";
                else if (const auto* n = std::get_if<std::int64_t>(&v))
                    line += std::to_string(*n);
                else if (const auto* d = std::get_if<double>(&v))
                    line += common::singleText(static_cast<float>(*d));
                else
                    line += std::get<std::string>(v);
            }
            out.push_back(line);
        }
        return out;
    }

    // A ground line: points (station, elevation) numbered from 1.
    void ground(const std::string& river, const std::string& reach, float rs, const std::string& struc,
                const std::vector<std::pair<float, float>>& points) {
        std::vector<Fields> out;
        int id = 0;
        for (const auto& [station, elevation] : points)
            out.push_back({{"river_id", river}, {"reach_id", reach}, {"rs", rs}, {"struc", struc},
                           {"station", station}, {"elevation", elevation}, {"ID", ++id}});
        insertAll("gr", out);
    }

    void banks(const std::string& river, const std::string& reach, float rs, const std::string& struc, double lob,
               double rob, float rlenChl = 0.0f) {
        insert("bankstatb", {{"river_id", river}, {"reach_id", reach}, {"rs", rs}, {"struc", struc},
                             {"sta lob", lob}, {"sta rob", rob}, {"rlen chl", rlenChl}});
    }

    TempDir dir;
    std::optional<checkdb::Database> fixtureDb;
    app::WorkingState state;
    platform::RecordingUi ui;
};

}  // namespace hydrovet::test
