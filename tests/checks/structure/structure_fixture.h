// A small hand-made check database for the structure check: one river and reach, cross sections
// and structure sides added row by row with the fields the check reads, and helpers to run the
// check and read its report and findings.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "checks/structure/structure_check.h"
#include "platform/ui.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::checks::structure_test {

using Fields = std::vector<std::pair<std::string, checkdb::Value>>;

class StructureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        state.projectFile = (dir / "creek.prj").string();
        state.projectBase = (dir / "creek.").string();
        state.planFile = (dir / "creek.p01").string();
        state.geometryFile = (dir / "creek.g01").string();
        state.flowFile = (dir / "creek.f01").string();
        state.workStage = 2;
        state.naturalProfile = 1;
        state.naturalProfileName = "100yr";
        state.facts.structureCount = 1;
        state.allowableSurcharge = 1.0f;
    }

    // Appends one row to `table`; the river and reach are added when not given.
    void row(const std::string& table, Fields fields, bool located = true) {
        if (located) {
            fields.insert(fields.begin(), {"reach_id", reach});
            fields.insert(fields.begin(), {"river_id", river});
        }
        checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
        db.insertRow(table, fields);
    }

    void exec(const std::string& sql) {
        checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
        db.exec(sql);
    }

    // A cross section: its tmp row (section number `secno` of the structure at `structureRs` in
    // field set `set`), and its cs and hydrovet rows for each profile given.
    void section(float rs, std::optional<int> secno, std::optional<float> structureRs, int set = 1,
                 std::vector<int> profiles = {1}, float wsel = 50.0f, float egel = 50.5f, int lid = 0) {
        Fields t{{"rs", rs}, {"struc", " "}};
        if (secno) t.push_back({set == 1 ? "secno_1" : "secno_2", *secno});
        if (structureRs) t.push_back({set == 1 ? "secnostruc1" : "secnostruc2", *structureRs});
        row("tmp", t);
        for (int p : profiles) {
            row("cs", {{"rs", rs}, {"struc", " "}, {"profNo", p}, {"seq", ++seq}, {"wSel", wsel + p - 1},
                       {"eg El", egel + p - 1}, {"q Total", 1000.0f}, {"rlen chl", 100.0f}, {"lidOption", lid},
                       {"vel head", 0.2f}, {"crit ws", 0.0f}});
            row("hydrovet", {{"rs", rs}, {"struc", "  "}, {"profNo", p}, {"seq", seq}, {"topwdthAct", 300.0f},
                             {"minChEl", 45.0f}, {"ProfDeltaWs", p == 1 ? 0.0f : 0.5f}, {"LeftStaEff", 100.0f},
                             {"RghtStaEff", 500.0f}, {"encStaL", 150.0f}, {"encStaR", 450.0f}});
        }
    }

    // The structure row of tmp and the two sides ("-Up", "-Dn") of `label` in cs and hydrovet.
    void structureRow(float rs, const std::string& kind, int oddEven, const std::vector<std::string>& labels,
                      std::vector<int> profiles = {1}) {
        row("tmp", {{"rs", rs}, {"struc", kind}, {"oddEven", oddEven}, {"secnostruc1", rs}, {"secnostruc2", rs}});
        for (int p : profiles)
            for (const std::string& label : labels)
                for (const char* side : {"-Up", "-Dn"}) {
                    row("cs", {{"rs", rs}, {"struc", label + side}, {"profNo", p}, {"seq", ++seq}, {"wSel", 0.0f},
                               {"eg El", 0.0f}, {"rlen chl", 30.0f}, {"lidOption", 0}});
                    row("hydrovet", {{"rs", rs}, {"struc", label + side}, {"profNo", p}, {"seq", seq},
                                     {"topwdthAct", 280.0f}, {"minChEl", 45.0f}, {"ProfDeltaWs", 0.0f},
                                     {"LeftStaEff", 100.0f}, {"RghtStaEff", 500.0f}});
                }
    }

    // A bridge record with its abutments and the values the listing and checks read.
    void bridge(float rs, const std::string& name = "Bridge #1", int profile = 1, Fields extra = {}) {
        Fields f{{"rs", rs},           {"bridge Name", name}, {"profNo", profile},   {"desc", "Bridge " + name},
                 {"Dist_up_xs", 20.0f}, {"Width_deck_road", 30.0f}, {"LAbutStU", 200.0f}, {"RAbutStU", 400.0f},
                 {"LAbutStD", 200.0f}, {"RAbutStD", 400.0f},   {"mxLoCdU", 55.0f},    {"mxLoCdD", 55.0f},
                 {"MxLoCd", 55.0f},    {"MnTpRdU", 58.0f},     {"MnTpRdD", 58.0f},    {"mnTpRd", 58.0f},
                 {"MinTopRd", 58.0f},  {"LmnTpRdU", 58.0f},    {"RmnTpRdU", 58.0f},   {"LmnTpRdD", 58.0f},
                 {"RmnTpRdD", 58.0f},  {"inEffStaL_Up", -88.0f}, {"inEffStaR_Up", -88.0f},
                 {"inEffStaL_Dn", -88.0f}, {"inEffStaR_Dn", -88.0f}, {"typeFlow", "Low Flow"},
                 {"egelev_up", 51.0f}, {"egelev_dn", 50.9f},   {"wselev_up", 50.8f},  {"wselev_dn", 50.7f}};
        for (auto& e : extra) {
            bool replaced = false;
            for (auto& field : f)
                if (checkdb::compareText(field.first, e.first) == 0) field.second = e.second, replaced = true;
            if (!replaced) f.push_back(e);
        }
        row("bridge", f);
    }

    CheckResult run() { return strucCheck(state, ui, fixedClock("1/4/2011", "10:00:00 AM")); }

    std::vector<std::string> reportLines() const { return test::crlfLines(test::readFile(dir / "creek.br")); }

    // The codes of the findings, in order.
    static std::vector<std::string> codes(const CheckResult& result) {
        std::vector<std::string> out;
        for (const Finding& f : result.findings) out.push_back(f.code);
        return out;
    }

    // The lines of the finding with this code (the n-th one), location line first.
    static std::vector<std::string> linesOf(const CheckResult& result, const std::string& code, int nth = 0) {
        for (const Finding& f : result.findings)
            if (f.code == code && nth-- == 0) return f.lines;
        return {};
    }

    // The lines of the report from the line equal to `first` up to the next line equal to `last`
    // (excluded); empty when `first` is absent.
    std::vector<std::string> block(const std::string& first, const std::string& last, int nth = 0) const {
        const std::vector<std::string> lines = reportLines();
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& line : lines) {
            if (!in && line == first && nth-- == 0) in = true;
            else if (in && line == last) break;
            if (in) out.push_back(line);
        }
        return out;
    }

    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;
    std::string river = "Creek";
    std::string reach = "Upper";
    int seq = 0;
};

}  // namespace hydrovet::checks::structure_test
