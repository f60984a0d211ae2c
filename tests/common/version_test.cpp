// One version for both front ends: the build's version and date, the platform line, and what
// hydrovet-cli --version prints.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QSysInfo>

#include <regex>
#include <string>

#include "common/version.h"

namespace hydrovet::common {
namespace {

// The version must be three dot-separated numbers and the date yyyy-mm-dd with a 20xx year.
// versionLine() and platformDescription() must be built from exactly these parts and from
// QSysInfo's values.
TEST(Version, TheBuildsVersionAndDate) {
    const std::string version(programVersion());
    const std::string date(buildDate());
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(20\d\d-[01]\d-[0-3]\d)"))) << date;
    EXPECT_EQ(versionLine(), "HYDROVET " + version + ", built " + date);
    EXPECT_EQ(platformDescription(),
              QSysInfo::prettyProductName().toStdString() + ", " + QSysInfo::currentCpuArchitecture().toStdString());
}

// Runs the built hydrovet-cli from HYDROVET_BIN_DIR with --version, allowing 60 seconds. It must
// exit with 0 and print one newline-ended line carrying the same version and date.
TEST(Version, HydrovetCliPrintsTheSameVersion) {
    QProcess cli;
    cli.start(QStringLiteral(HYDROVET_BIN_DIR "/hydrovet-cli"), {QStringLiteral("--version")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(),
              "hydrovet-cli " + std::string(programVersion()) + ", built " + std::string(buildDate()) + "\n");
}

}  // namespace
}  // namespace hydrovet::common
