// Texts of the desktop program that tell the reviewer what happened: the outcome of a check or
// of an extraction in the status bar, and why a command does nothing.
#pragma once

#include <QString>

#include "app/check_gates.h"
#include "checks/report_writer.h"

namespace hydrovet::gui {

// The surcharge panel while no surcharge is chosen.
inline constexpr const char* kSurchargeNotSet = "Surcharge: not set";

// The status bar after the reviewer stopped an extraction.
inline constexpr const char* kExtractionCancelled = "Extraction cancelled.";

// The Multiple Profiles command while the profile choice is a natural and/or floodway profile:
// a Yes/No question; Yes opens the profile dialog.
inline constexpr const char* kMultipleProfilesNotChosen =
    "The Multiple Profiles check compares two to four profiles chosen under \"Multiple Profiles\" in the "
    "profile dialog; the profiles chosen now are for the NT, XS, floodway and structure checks.\r\n"
    "Do you want to choose the profiles now?";

// File > Export Findings before any check ran for the open project.
inline constexpr const char* kNoFindingsToExport =
    "No check has run since the project was opened: run a check, then export its findings.";

// The file dialog's filter of File > Export Findings: the formats of hydrovet-cli's --findings
// and --findings-csv.
inline constexpr const char* kFindingsFilter = "Findings JSON (*.json)|*.json|Findings CSV (*.csv)|*.csv|";

// File > Export Review: the document's plots and map are drawn from the check database.
inline constexpr const char* kReviewNeedsData =
    "The review document draws its plots from the project's data: extract the project's data, then export the "
    "review.";

// File > Export Review with no check run since the project was opened and no check report beside it.
inline constexpr const char* kNoReviewFindings =
    "No check has run for this project and no check report was found beside it: run the checks, then export the "
    "review.";

// The file dialog's filter of File > Export Review: the format of hydrovet-cli's --review.
inline constexpr const char* kReviewFilter = "Review document (*.html)|*.html|";

// "NT check", "Cross-section check", "Floodway check", "Structure check", "Multiple profile check".
QString checkName(app::CheckCommand command);

// What a check run wrote: "NT check wrote 12 findings.", "... wrote 1 finding.", "... wrote no
// findings.", or, for a check that stopped before the end of its report, "NT check stopped
// before the end of its report (3 findings written)."
QString checkOutcomeText(app::CheckCommand command, const checks::CheckResult& result);

}  // namespace hydrovet::gui
