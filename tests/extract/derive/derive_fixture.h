// A copy of the built check database with helpers to insert the few rows a derivation test needs.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "platform/ui.h"
#include "support/test_support.h"

namespace hydrovet::extract::derive_test {

using Fields = std::vector<std::pair<std::string, checkdb::Value>>;

// Base for derivation tests: a temporary directory holding the support files, a working state
// pointing at it, a recording UI and the check database opened from that directory.
class DeriveTest : public ::testing::Test {
protected:
    // appDir is set before the database opens because state.checkDatabasePath() is read from the
    // state, so the copy in the temporary directory is the one opened.
    void SetUp() override {
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        state.profileCount = 1;
        state.unitSystem = 1;
        db.emplace(checkdb::Database::open(state.checkDatabasePath()));
        // SQLite's synchronous OFF skips waiting for writes to reach the disk, which this
        // temporary copy does not need.
        db->exec("PRAGMA synchronous = OFF");
    }

    // Returns the row id that insertRow gives the new row.
    std::int64_t insert(const std::string& table, const Fields& fields) { return db->insertRow(table, fields); }

    // Ground points with IDs from 1.
    void ground(const std::string& struc, float rs, const std::vector<std::pair<float, float>>& points,
                const std::string& river = "Creek", const std::string& reach = "Main") {
        std::int64_t id = 1;
        for (const auto& [station, elevation] : points)
            insert("gr", {{"river_id", river}, {"reach_id", reach}, {"rs", rs}, {"station", station},
                          {"elevation", elevation}, {"struc", struc}, {"ID", id++}});
    }

    // Road points (station, high chord, low chord) with IDs from 1.
    void road(const std::string& struc, float rs, const std::vector<std::tuple<float, float, float>>& points,
              const std::string& river = "Creek", const std::string& reach = "Main") {
        std::int64_t id = 1;
        for (const auto& [station, hi, lo] : points)
            insert("road", {{"river_id", river}, {"reach_id", reach}, {"rs", rs}, {"struc", struc},
                            {"station", station}, {"hi", hi}, {"Lo", lo}, {"ID", id++}});
    }

    // A plain section of `tmp` that bounds the structure at `structure` as section `secno`
    // (field set 1 for odd structures, 2 for even ones).
    void tmpSection(float rs, int secno, float structure, int set = 1, const std::string& river = "Creek",
                    const std::string& reach = "Main") {
        Fields f{{"River_id", river}, {"Reach_id", reach}, {"RS", rs}, {"Struc", " "}};
        if (set == 1) {
            f.push_back({"Secno_1", secno});
            f.push_back({"secnostruc1", structure});
        } else {
            f.push_back({"Secno_2", secno});
            f.push_back({"secnostruc2", structure});
        }
        insert("tmp", f);
    }

    void tmpStructure(float rs, const std::string& kind, int oddEven, const std::string& river = "Creek",
                      const std::string& reach = "Main") {
        // Both secnostruc fields hold the structure's own rs, with oddEven choosing which field
        // set neighbouring sections use.
        insert("tmp", {{"River_id", river}, {"Reach_id", reach}, {"RS", rs}, {"Struc", kind},
                       {"secnostruc1", rs}, {"secnostruc2", rs}, {"oddEven", oddEven}});
    }

    // Binds params in order and returns nullopt when the query yields no row; otherwise it returns
    // whatever getSingle reads from the first column.
    std::optional<float> single(const std::string& sql, std::initializer_list<checkdb::Value> params = {}) {
        auto st = db->prepare(sql);
        st.bindAll(params);
        if (!st.step()) return std::nullopt;
        return st.row().getSingle(0);
    }

    std::optional<std::string> text(const std::string& sql, std::initializer_list<checkdb::Value> params = {}) {
        auto st = db->prepare(sql);
        st.bindAll(params);
        if (!st.step()) return std::nullopt;
        return st.row().getText(0);
    }

    std::vector<float> column(const std::string& sql, std::initializer_list<checkdb::Value> params = {}) {
        auto st = db->prepare(sql);
        st.bindAll(params);
        std::vector<float> out;
        while (st.step()) out.push_back(st.row().getSingle(0).value_or(-12345.0f));
        return out;
    }

    // Message texts in the order the UI recorded them.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : ui.messages) out.push_back(m.text);
        return out;
    }

    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;
    // Held in an optional because the database can only open in SetUp, after the support files are
    // copied.
    std::optional<checkdb::Database> db;
};

}  // namespace hydrovet::extract::derive_test
