/*
 * Builds the status-bar texts that name a check and say how many findings its run wrote.
 */
#include "gui/desktop_texts.h"

namespace hydrovet::gui {

QString checkName(app::CheckCommand command) {
    switch (command) {
    case app::CheckCommand::NT: return QStringLiteral("NT check");
    case app::CheckCommand::XS: return QStringLiteral("Cross-section check");
    case app::CheckCommand::Floodway: return QStringLiteral("Floodway check");
    case app::CheckCommand::Structure: return QStringLiteral("Structure check");
    case app::CheckCommand::Profiles: return QStringLiteral("Multiple profile check");
    }
    // Reached only for a value outside the five listed commands; the name is then empty.
    return {};
}

namespace {

// Picks the wording for zero, one or more: 0 gives "no findings", 1 gives "1 finding" and 12 gives
// "12 findings".
QString findingsCount(std::size_t count) {
    if (count == 0) return QStringLiteral("no findings");
    if (count == 1) return QStringLiteral("1 finding");
    return QStringLiteral("%1 findings").arg(count);
}

}  // namespace

QString checkOutcomeText(app::CheckCommand command, const checks::CheckResult& result) {
    // A run that did not complete still reports the findings it had written.
    if (!result.completed)
        return checkName(command) + QStringLiteral(" stopped before the end of its report (") +
               findingsCount(result.findings.size()) + QStringLiteral(" written).");
    return checkName(command) + QStringLiteral(" wrote ") + findingsCount(result.findings.size()) + QStringLiteral(".");
}

}  // namespace hydrovet::gui
