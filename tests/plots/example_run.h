// The bundled example reviewed end to end in one process, for the tests of its map, channel
// profiles and review document: open, extract, choose the natural profile "100yr" and the floodway
// profile "FW", run the NT, XS, floodway and structure checks.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/check_gates.h"
#include "checks/report_writer.h"
#include "findings/findings_export.h"
#include "findings/levels.h"
#include "plots/gui_application.h"
#include "support/gtest/project_run.h"

namespace hydrovet::plots::test {

class ExampleReview : public hydrovet::test::ProjectRun {
protected:
    void SetUp() override {
        ensureGuiApplication();
        ASSERT_TRUE(openExtractAndChoose(hydrovet::test::exampleProject(), "creek.prj", 4));
        ui.yesNoAnswers = {true};  // the default surcharge 1.0
        for (auto call : {&app::NTCheckCall, &app::XSCheckCall, &app::FWCheckCall, &app::STRUCCheckCall}) {
            const auto result = call(state, ui, window, clock);
            ASSERT_TRUE(result && result->completed);
            results.push_back(*result);
            all.insert(all.end(), result->findings.begin(), result->findings.end());
        }
        levels = findings::LevelTable::forApplication(app.path());
    }

    std::vector<checks::CheckResult> results;
    std::vector<checks::Finding> all;
    findings::LevelTable levels;
    const findings::RunInfo info{"4.1.0", "hydrovet-cli", "1.4", "2026-12-13T02:00:00Z"};
};

}  // namespace hydrovet::plots::test
