// HEC-RAS's saved settings in an INI file of ours (where no registry exists) and in memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "hecras/configure.h"
#include "platform/hecras_settings.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

// Every section is kept under a program name like this one, so the same section and key under
// "other" hold a separate value.
constexpr const char* kName = "C:\\Program Files\\HEC\\HEC-RAS\\4.1.0\\ras";

// Values are written through one object and read through a second on the same path, so they must
// have reached the file.
TEST(QtHecRasSettings, IniFileRoundTrip) {
    test::TempDir dir;
    platform::QtHecRasSettings s(dir / "hecras.ini");
    // An INI file of ours reports false here, unlike the memory store at 171.
    EXPECT_FALSE(s.createdByHecRas());
    // Before any write, the result is nullopt, not an empty list, because nothing exists under the
    // name.
    EXPECT_EQ(s.listSections(kName), std::nullopt);  // nothing saved under that name yet

    ASSERT_TRUE(s.write(kName, "Report Options", "#PF", "1"));
    ASSERT_TRUE(s.write(kName, "Report Options", "Detailed", "-1,-1,-1,-1,-1,0,"));
    ASSERT_TRUE(s.write(kName, "User Defined Tables", "Table1", hecras::kHydrovetTableDefinition));
    ASSERT_TRUE(s.write(kName, "Program Defaults", "Open Last project on Startup", "True"));
    ASSERT_TRUE(s.write("other", "Report Options", "#PF", "7"));

    platform::QtHecRasSettings again(dir / "hecras.ini");
    auto sections = again.listSections(kName);
    ASSERT_TRUE(sections.has_value());
    // Sections come back in name order, not in the order they were written.
    EXPECT_EQ(*sections, (std::vector<std::string>{"Program Defaults", "Report Options", "User Defined Tables"}));
    EXPECT_EQ(again.read(kName, "Report Options", "#PF", "<ERROR>"), "1");
    EXPECT_EQ(again.read(kName, "Report Options", "Detailed", "<ERROR>"), "-1,-1,-1,-1,-1,0,");
    EXPECT_EQ(again.read(kName, "User Defined Tables", "Table1", "<ERROR>"), hecras::kHydrovetTableDefinition);
    EXPECT_EQ(again.read(kName, "Report Options", "Absent", "<ERROR>"), "<ERROR>");
    EXPECT_EQ(again.read("other", "Report Options", "#PF", "<ERROR>"), "7");

    auto options = again.readSection(kName, "Report Options");
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(*options, (platform::SettingValues{{"#PF", "1"}, {"Detailed", "-1,-1,-1,-1,-1,0,"}}));
    // An absent section under a known name is an empty map, not nullopt as at 90.
    EXPECT_EQ(again.readSection(kName, "Nothing"), platform::SettingValues{});

    ASSERT_TRUE(again.deleteKey(kName, "Report Options", "#PF"));
    // Deleting a key that was never written still reports success.
    ASSERT_TRUE(again.deleteKey(kName, "Report Options", "never there"));
    ASSERT_TRUE(again.deleteSection(kName, "User Defined Tables"));
    EXPECT_EQ(*again.listSections(kName), (std::vector<std::string>{"Program Defaults", "Report Options"}));
    EXPECT_EQ(again.read(kName, "Report Options", "#PF", "<ERROR>"), "<ERROR>");
}

// "plain" is an ordinary file, so no INI file can be made beneath it. Writes and deletes return
// false, and listing gives nullopt.
TEST(QtHecRasSettings, AFileThatCannotBeWrittenFails) {
    test::TempDir dir;
    test::writeFile(dir / "plain", "x");
    platform::QtHecRasSettings s(dir / "plain" / "hecras.ini");
    EXPECT_FALSE(s.write(kName, "Report Options", "#PF", "1"));
    EXPECT_FALSE(s.deleteKey(kName, "Report Options", "#PF"));
    EXPECT_EQ(s.listSections(kName), std::nullopt);
}

TEST(QtHecRasSettings, ConfigureOnAnIniFileKeepsTheNumberedOrder) {
    // The file lists Table10 before Table2; the tables must still come out in their numbered order.
    test::TempDir dir;
    test::writeFile(dir / "p.prj", "Current Plan=p01\r\n");
    platform::QtHecRasSettings s(dir / "hecras.ini");
    // These are ten existing tables, T1 to T10. As text, Table10 sorts before Table2, so numbering
    // them by text order would scramble them.
    for (int n = 1; n <= 10; ++n) ASSERT_TRUE(s.write(kName, "User Defined Tables", "Table" + std::to_string(n), "T" + std::to_string(n)));
    ASSERT_TRUE(s.write(kName, "Project", "Project1", "/old.prj"));
    platform::RecordingUi ui;
    platform::RecordingLauncher launcher;
    hecras::HecRasContext context{ui, s, launcher};
    // 0 is the success result, and configuring must raise no message to the user.
    ASSERT_EQ(hecras::configureHecRas(context, "/hec/ras.exe", kName, (dir / "p.prj").string()), 0);
    EXPECT_TRUE(ui.messages.empty());

    platform::QtHecRasSettings again(dir / "hecras.ini");
    // The ten existing tables plus the inserted definition make 11, with the definition first and
    // each old table moved up by one number.
    EXPECT_EQ(again.read(kName, "User Defined Tables", "Number of Tables", ""), "11");
    EXPECT_EQ(again.read(kName, "User Defined Tables", "Table1", ""), hecras::kHydrovetTableDefinition);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(again.read(kName, "User Defined Tables", "Table" + std::to_string(n + 1), ""), "T" + std::to_string(n));
    // The entry written as Project1 under "Project" is expected afterwards as Project2 under
    // "Projects".
    EXPECT_EQ(again.read(kName, "Projects", "Project2", ""), "/old.prj");
    EXPECT_EQ(again.read(kName, "Report Options", "Error Warnings Notes", ""), "False");
}

// An explicit path comes first. Off Windows, the next choice is the path stored under
// HecRasSettings in our own settings. When that holds "no", the file is hecras-settings.ini in the
// directory named by the environment variable.
TEST(QtHecRasSettings, LocationOfTheIniFile) {
    test::TempDir dir;
    platform::MemorySettingsStore own;
    EXPECT_EQ(platform::openHecRasSettings(own, dir / "given.ini")->iniFile(), dir / "given.ini");
#ifndef _WIN32
    own.set("HYDROVET", "HYDROVET", "HecRasSettings", (dir / "named.ini").string());
    EXPECT_EQ(platform::openHecRasSettings(own)->iniFile(), dir / "named.ini");
    own.set("HYDROVET", "HYDROVET", "HecRasSettings", "no");
    // getenv gives null when the variable is unset, and that is kept as nullopt so the variable
    // can be unset again rather than set to a blank.
    const char* old = std::getenv(platform::kSettingsDirVariable);
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv(platform::kSettingsDirVariable, dir.path().string().c_str(), 1);
    EXPECT_EQ(platform::openHecRasSettings(own)->iniFile(), dir / "hecras-settings.ini");
    // A default-built object follows the same environment rule.
    EXPECT_EQ(platform::QtHecRasSettings().iniFile(), dir / "hecras-settings.ini");
    if (saved) ::setenv(platform::kSettingsDirVariable, saved->c_str(), 1);
    else ::unsetenv(platform::kSettingsDirVariable);
#endif
}

// Program, section and key names match regardless of case. The second write replaces the first
// value, yet the key keeps its first spelling. The journal records each change with the names as
// they were passed.
TEST(MemoryHecRasSettings, NamesIgnoreCaseAndChangesAreJournaled) {
    platform::MemoryHecRasSettings s;
    EXPECT_TRUE(s.createdByHecRas());
    EXPECT_EQ(s.listSections("ras"), std::nullopt);
    ASSERT_TRUE(s.write("ras", "Project", "Project1", "a"));
    ASSERT_TRUE(s.write("RAS", "PROJECT", "PROJECT1", "b"));
    ASSERT_TRUE(s.write("ras", "Project", "Project2", "c"));
    EXPECT_EQ(s.keys("ras", "project"), (std::vector<std::string>{"Project1", "Project2"}));
    EXPECT_EQ(s.read("Ras", "project", "project1", "<ERROR>"), "b");
    ASSERT_TRUE(s.deleteKey("ras", "Project", "PROJECT2"));
    EXPECT_EQ(s.keys("ras", "Project"), std::vector<std::string>{"Project1"});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"write Project/Project1=a", "write PROJECT/PROJECT1=b",
                                                   "write Project/Project2=c", "delete Project/PROJECT2"}));
    // One more write is allowed, then every write and deletion fails. The failed write leaves no
    // value stored.
    s.writesBeforeFailure = 1;
    EXPECT_TRUE(s.write("ras", "Project", "Project3", "d"));
    EXPECT_FALSE(s.write("ras", "Project", "Project4", "e"));
    EXPECT_FALSE(s.deleteSection("ras", "Project"));
    EXPECT_EQ(s.value("ras", "Project", "Project4"), std::nullopt);
    // Once reads fail, listing and section reads both give nullopt.
    s.failReads = true;
    EXPECT_EQ(s.listSections("ras"), std::nullopt);
    EXPECT_EQ(s.readSection("ras", "Project"), std::nullopt);
}

}  // namespace
}  // namespace hydrovet
