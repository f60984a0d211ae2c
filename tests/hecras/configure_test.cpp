// Writing HEC-RAS's report settings and starting HEC-RAS, against HEC-RAS settings held in
// memory and a launcher that records what it would start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hecras/configure.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

using platform::Icon;

// Tests hecras::configureHecRas, createReport, runHECRAS and hecRasSettingsName against HEC-RAS
// settings held in memory, a launcher that records what it would start and a UI that records its
// messages. Each fixture test writes a project file naming plan p01 into a temporary directory,
// calls configureHecRas with a fixed program path and settings name, then checks the stored
// values, the journal of writes and deletes, the messages and the launcher calls. The cases cover
// a fresh store, existing user tables with older HYDROVET entries, a wrong table count, failures
// injected after a set number of writes, the recent project list, keys that cannot be read, absent
// settings and a program that does not start.
constexpr const char* kName = "C:\\HEC\\HEC-RAS\\ras";
constexpr const char* kProgram = "C:\\HEC\\HEC-RAS\\ras.exe";
// The table definition that configure puts first; tests compare against the constant, so they do
// not depend on its text.
constexpr const char* kHv = hecras::kHydrovetTableDefinition;
constexpr const char* kTables = "User Defined Tables";

// The report option writes, in the order the journal records them, which follow the table and
// project writes on a fresh store (see FreshSettingsGetEveryValueInOrder).
const std::vector<std::string> kReportOptionWrites = {
    "write Report Options/#PF=1",
    "write Report Options/PF Table1=HYDROVET",
    "write Report Options/Detailed=-1,-1,-1,-1,-1,0,",
    "write Report Options/Plan=-1",
    "write Report Options/Flow=-1",
    "write Report Options/Geom=-1",
    "write Report Options/Summary Mann=-1",
    "write Report Options/Summary Reach Len=-1",
    "write Report Options/Summary Cont Exp=-1",
    "write Report Options/Border Boxes=1",
    "write Report Options/Error Warnings Notes=False",
};

class ConfigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = (dir / "creek.prj").string();
        test::writeFile(project, "Current Plan=p01\r\n");
    }
    // Returns 0 on success and -1 on failure, as the tests below assert.
    int configure() { return hecras::configureHecRas(context, kProgram, kName, project); }
    // A missing key reads as "<absent>", so a test can assert that configure removed or never
    // wrote a key.
    std::string value(const char* section, const std::string& key) {
        return settings.value(kName, section, key).value_or("<absent>");
    }
    // Collects the values of keys that begin with "Table" (rfind at 0 tests the prefix), in the
    // order keys() lists them, so "Number of Tables" is left out.
    std::vector<std::string> tableValues() {
        std::vector<std::string> out;
        for (const auto& k : settings.keys(kName, kTables))
            if (k.rfind("Table", 0) == 0) out.push_back(*settings.value(kName, kTables, k));
        return out;
    }
    // The size is asserted first, so indexing both vectors in the loop stays in range.
    void expectMessages(const std::vector<std::pair<std::string, Icon>>& expected) {
        ASSERT_EQ(ui.messages.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(ui.messages[i].text, expected[i].first);
            EXPECT_EQ(ui.messages[i].icon, expected[i].second);
        }
    }

    test::TempDir dir;
    std::string project;
    platform::MemoryHecRasSettings settings;
    platform::RecordingUi ui;
    platform::RecordingLauncher launcher;
    // Declared after ui, settings and launcher because members are initialised in declaration
    // order and the context is built from them.
    hecras::HecRasContext context{ui, settings, launcher};
};

// The settings name is the text before the first ".exe": "C:\\a.exe\\ras.exe" gives "C:\\a", and a
// path with no lower-case ".exe" gives an empty name.
TEST(HecRasSettingsName, IsTheProgramPathBeforeItsFirstExe) {
    EXPECT_EQ(hecras::hecRasSettingsName("C:\\HEC\\HEC-RAS\\ras.exe"), "C:\\HEC\\HEC-RAS\\ras");
    EXPECT_EQ(hecras::hecRasSettingsName("C:\\a.exe\\ras.exe"), "C:\\a");
    EXPECT_EQ(hecras::hecRasSettingsName("C:\\HEC\\RAS.EXE"), "");  // the test is case-sensitive
    EXPECT_EQ(hecras::hecRasSettingsName("/opt/hecras/ras"), "");
    EXPECT_EQ(hecras::hecRasSettingsName(""), "");
}

// The Units value makes the store non-empty, so configure writes instead of starting HEC-RAS to
// create settings; the journal holds only configure's writes, as the expected list shows.
TEST_F(ConfigureTest, FreshSettingsGetEveryValueInOrder) {
    settings.set(kName, "Program Defaults", "Units", "English");
    ASSERT_EQ(configure(), 0);
    std::vector<std::string> expected = {
        "write Program Defaults/Open Last project on Startup=True",
        "write User Defined Tables/Number of Tables=1",
        std::string("write User Defined Tables/Table1=") + kHv,
        "write Project/Project1=" + project,
        "write Projects/Project1=" + project,
    };
    expected.insert(expected.end(), kReportOptionWrites.begin(), kReportOptionWrites.end());
    EXPECT_EQ(settings.journal, expected);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(launcher.calls, std::vector<std::string>{std::string("start ") + kProgram});
    // At least one event pump shows the UI was kept responsive while HEC-RAS started.
    EXPECT_GE(ui.eventPumps, 1);
}

// The older HYDROVET entry in Table2 is dropped and the current definition becomes Table1, so Flow
// Table moves to Table2, the count stays 5, and " T4 " keeps its blanks.
TEST_F(ConfigureTest, FiveUserTablesWithAnOlderHydrovetTable) {
    settings.set(kName, kTables, "Number of Tables", "5");
    settings.set(kName, kTables, "Table1", "Flow Table,3,1,2,3");
    settings.set(kName, kTables, "Table2", "HYDROVET,10,48,2,29");
    settings.set(kName, kTables, "Table3", "T3");
    settings.set(kName, kTables, "Table4", " T4 ");
    settings.set(kName, kTables, "Table5", "T5");
    settings.set(kName, "Report Options", "Other", "kept");
    settings.set(kName, "Report Options", "Border Boxes", "0");
    ASSERT_EQ(configure(), 0);

    // One table removed and one added: 5 stays 5.
    EXPECT_EQ(value(kTables, "Number of Tables"), "5");
    EXPECT_EQ(settings.keys(kName, kTables),
              (std::vector<std::string>{"Number of Tables", "Table1", "Table2", "Table3", "Table4", "Table5"}));
    EXPECT_EQ(tableValues(), (std::vector<std::string>{kHv, "Flow Table,3,1,2,3", "T3", " T4 ", "T5"}));
    EXPECT_EQ(value("Report Options", "Other"), "kept");
    EXPECT_EQ(value("Report Options", "Border Boxes"), "1");
    EXPECT_EQ(value("Program Defaults", "Open Last project on Startup"), "True");
    EXPECT_EQ(value("Project", "Project1"), project);  // no "Project" section before
    EXPECT_EQ(value("Projects", "Project1"), project);
    EXPECT_TRUE(ui.messages.empty());
}

// Configure counts the Table keys instead of using the stored count: "1" with three tables ends at
// 4, and "x" with two old HYDROVET entries and two user tables ends at 3.
TEST_F(ConfigureTest, StoredTableCountIsNotTrusted) {
    struct Case {
        const char* count;
        std::vector<std::string> tables;
        std::string countAfter;
        std::vector<std::string> after;
    } cases[] = {
        {"1", {"A", "B", "C"}, "4", {kHv, "A", "B", "C"}},  // too small: no table is lost
        {"9", {"A"}, "2", {kHv, "A"}},                      // too large: no failure, right count
        {"x", {"HYDROVET,old", "A", "HYDROVET,older", "B"}, "3", {kHv, "A", "B"}},
    };
    for (const auto& c : cases) {
        platform::MemoryHecRasSettings fresh;
        // Assigning a fresh store clears every value and the journal left by the previous case.
        settings = fresh;
        settings.set(kName, kTables, "Number of Tables", c.count);
        for (std::size_t i = 0; i < c.tables.size(); ++i)
            settings.set(kName, kTables, "Table" + std::to_string(i + 1), c.tables[i]);
        ui.messages.clear();
        ASSERT_EQ(configure(), 0) << c.count;
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(value(kTables, "Number of Tables"), c.countAfter);
        EXPECT_EQ(tableValues(), c.after) << c.count;
    }
}

// Tables are renumbered by their number, not by their text order: eleven user tables follow the
// definition as Table2 to Table12, Table12 is overwritten, and Table13 is deleted once.
TEST_F(ConfigureTest, TablesKeepTheirNumberedOrderAndLeftoverKeysGo) {
    // Listed by text, as a settings file lists them: Table10 before Table2.
    for (const char* k : {"Table1", "Table10", "Table11", "Table2", "Table3", "Table4", "Table5", "Table6", "Table7",
                          "Table8", "Table9"})
        settings.set(kName, kTables, k, std::string("def") + (k + 5));
    settings.set(kName, kTables, "Table12", "HYDROVET,old");
    settings.set(kName, kTables, "Table13", "HYDROVET,older");
    ASSERT_EQ(configure(), 0);
    EXPECT_EQ(value(kTables, "Number of Tables"), "12");
    EXPECT_EQ(value(kTables, "Table1"), kHv);
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(value(kTables, "Table" + std::to_string(n + 1)), "def" + std::to_string(n));
    EXPECT_EQ(value(kTables, "Table13"), "<absent>");
    EXPECT_EQ(std::count(settings.journal.begin(), settings.journal.end(), "delete User Defined Tables/Table13"), 1);
}

// Each run allows one more write before the store fails, until configure succeeds; after every
// partial run A, B and C must still be stored somewhere, whatever layout the tables started in.
TEST_F(ConfigureTest, AFailureAtAnyPointLosesNoUserTable) {
    // User tables that move up the list, down the list, and both at once.
    const std::vector<std::vector<std::string>> layouts = {
        {"A", "B", "C"},
        {"HYDROVET,old", "HYDROVET,older", "A", "B", "C"},
        {"A", "B", "HYDROVET,old", "HYDROVET,older", "C"},
    };
    for (const auto& before : layouts) {
        bool succeeded = false;
        for (int allowed = 0; !succeeded && allowed < 100; ++allowed) {
            platform::MemoryHecRasSettings fresh;
            settings = fresh;
            settings.set(kName, "Project", "Project1", "/x/old.prj");
            settings.set(kName, kTables, "Number of Tables", std::to_string(before.size()));
            for (std::size_t i = 0; i < before.size(); ++i)
                settings.set(kName, kTables, "Table" + std::to_string(i + 1), before[i]);
            // The store fails after this many writes; at 0 the very first write fails.
            settings.writesBeforeFailure = allowed;
            ui.messages.clear();
            launcher.calls.clear();

            const int result = configure();
            const auto values = tableValues();
            for (const char* t : {"A", "B", "C"})
                EXPECT_NE(std::find(values.begin(), values.end(), t), values.end())
                    << t << " lost after " << allowed << " changes, layout " << before[0];
            if (result == 0) {
                succeeded = true;
                EXPECT_EQ(values, (std::vector<std::string>{kHv, "A", "B", "C"}));
                // Exactly the count and four tables remain, so no leftover Table key survives the
                // renumbering.
                EXPECT_EQ(settings.keys(kName, kTables).size(), 5u);  // the count and four tables
                EXPECT_EQ(value(kTables, "Number of Tables"), "4");
                // The earlier recent project moves down one place.
                EXPECT_EQ(value("Project", "Project2"), "/x/old.prj");
            } else {
                // Any failed write ends with -1, a single message and no launch.
                EXPECT_EQ(result, -1);
                expectMessages({{"Error: Edit project registry", Icon::None}});
                EXPECT_TRUE(launcher.calls.empty());
            }
        }
        EXPECT_TRUE(succeeded);
    }
}

// The recent projects are written to both the "Project" and "Projects" sections, with the new
// project first and duplicates removed.
TEST_F(ConfigureTest, RecentProjects) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;  // Project1 to Project4 ("<absent>" for none)
    };
    const std::string p = project;
    std::string upper = p;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // With four earlier entries the new project takes Project1 and only three others follow, so
    // /d.prj is dropped.
    const Case cases[] = {
        {{p, "/a.prj", "/b.prj"}, {p, "/a.prj", "/b.prj", "<absent>"}},               // already first: not repeated
        {{"/a.prj", upper, "/b.prj"}, {p, "/a.prj", "/b.prj", "<absent>"}},           // compared upper-cased
        {{"/a.prj", "/b.prj", "/c.prj", "/d.prj"}, {p, "/a.prj", "/b.prj", "/c.prj"}},  // only three others remain
        {{"/a.prj", "", "/b.prj"}, {p, "/a.prj", "/b.prj", "<absent>"}},               // an empty entry is none
    };
    for (const auto& c : cases) {
        platform::MemoryHecRasSettings fresh;
        settings = fresh;
        // A key of the section that is not ProjectN must survive the rewrite.
        settings.set(kName, "Project", "Other Key", "not a project");
        for (std::size_t i = 0; i < c.before.size(); ++i)
            settings.set(kName, "Project", "Project" + std::to_string(i + 1), c.before[i]);
        ASSERT_EQ(configure(), 0);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string key = "Project" + std::to_string(i + 1);
            EXPECT_EQ(value("Project", key), c.after[i]) << key;
            EXPECT_EQ(value("Projects", key), c.after[i]) << key;
        }
        EXPECT_EQ(value("Project", "Other Key"), "not a project");
    }
}

// Settings in which one key is listed but cannot be read.
class UnreadableKeySettings : public platform::MemoryHecRasSettings {
public:
    // Keys Project2 and Table2 are still listed, but reading them returns the caller's default, as
    // if they could not be read.
    std::string read(std::string_view name, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override {
        if (key == "Project2" || key == "Table2") return std::string(defaultValue);
        return MemoryHecRasSettings::read(name, section, key, defaultValue);
    }
};

// Unreadable entries are dropped: /p1.prj moves to Project2, /p3.prj stays Project3, and the
// tables become the definition, T1 and T3, three in all.
TEST_F(ConfigureTest, AValueThatCannotBeReadIsNeverKept) {
    UnreadableKeySettings unreadable;
    hecras::HecRasContext ctx{ui, unreadable, launcher};
    for (int i = 1; i <= 3; ++i) {
        unreadable.set(kName, "Project", "Project" + std::to_string(i), "/p" + std::to_string(i) + ".prj");
        unreadable.set(kName, kTables, "Table" + std::to_string(i), "T" + std::to_string(i));
    }
    ASSERT_EQ(hecras::configureHecRas(ctx, kProgram, kName, project), 0);
    EXPECT_EQ(unreadable.value(kName, "Project", "Project2"), "/p1.prj");
    EXPECT_EQ(unreadable.value(kName, "Project", "Project3"), "/p3.prj");
    EXPECT_EQ(unreadable.value(kName, kTables, "Number of Tables"), "3");
    EXPECT_EQ(unreadable.value(kName, kTables, "Table3"), "T3");
    for (const auto& k : {"Project", "Projects"})
        for (int i = 1; i <= 4; ++i)
            EXPECT_NE(unreadable.value(kName, k, "Project" + std::to_string(i)), "<ERROR>");
}

// With an empty store configure warns, starts HEC-RAS, brings window 4242 to the front and sends
// it keys, and writes nothing.
TEST_F(ConfigureTest, HecRasWithoutSettingsIsStartedToCreateThem) {
    ASSERT_EQ(configure(), 0);
    expectMessages({{"Can't open the HECRAS registry.\r\nHYDROVET will try to create one.\r\n"
                     "Then you need to extract data again.",
                     Icon::Critical}});
    EXPECT_EQ(launcher.calls, (std::vector<std::string>{std::string("start ") + kProgram, "activate 4242",
                                                        "keys %{F}{x}"}));
    EXPECT_TRUE(settings.journal.empty());
    EXPECT_GE(ui.eventPumps, 1);
}

// Without window services the program is started, but no window is activated and no keys are sent.
TEST_F(ConfigureTest, WithoutWindowServicesHecRasIsOnlyStarted) {
    launcher.windowsServices = false;
    ASSERT_EQ(configure(), 0);
    EXPECT_EQ(launcher.calls, std::vector<std::string>{std::string("start ") + kProgram});
}

// A failed start returns -1 whether or not settings existed; in the second call the settings are
// written before the start is tried.
TEST_F(ConfigureTest, AProgramThatDoesNotStart) {
    launcher.startSucceeds = false;
    EXPECT_EQ(configure(), -1);  // no settings yet
    EXPECT_EQ(ui.messages.back().text, "The HECRAS program could not be started.");
    settings.set(kName, "Program Defaults", "Units", "English");
    ui.messages.clear();
    EXPECT_EQ(configure(), -1);  // settings written, start fails
    expectMessages({{"The HECRAS program could not be started.", Icon::Critical}});
    EXPECT_EQ(value("Report Options", "#PF"), "1");
}

// With registry off the settings are written directly, without the message about missing settings.
TEST_F(ConfigureTest, SettingsFileOfOursIsCreatedByWritingIt) {
    settings.registry = false;
    ASSERT_EQ(configure(), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(value(kTables, "Table1"), kHv);
    EXPECT_EQ(value("Project", "Project1"), project);
    EXPECT_EQ(launcher.calls, std::vector<std::string>{std::string("start ") + kProgram});
}

// A missing or empty project path gives "Project file is missing...", an empty settings name gives
// "Invalid HECRAS path...", and nothing is written or started.
TEST_F(ConfigureTest, MissingProjectOrInvalidName) {
    EXPECT_EQ(hecras::configureHecRas(context, kProgram, kName, (dir / "gone.prj").string()), -1);
    EXPECT_EQ(hecras::configureHecRas(context, kProgram, kName, ""), -1);
    EXPECT_EQ(hecras::configureHecRas(context, "C:\\ras", "", project), -1);
    expectMessages({{"Project file is missing...", Icon::Exclamation},
                    {"Project file is missing...", Icon::Exclamation},
                    {"Invalid HECRAS path...", Icon::Exclamation}});
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(settings.journal.empty());
}

TEST_F(ConfigureTest, CreateReportNeedsAnExistingProgram) {
    app::WorkingState state;
    // Empty, "no", "No" and a path to a file that does not exist are all refused with the same
    // message.
    for (const std::string& path : std::vector<std::string>{"", "no", "No", (dir / "ras.exe").string()}) {
        state.hecRasPath = path;
        EXPECT_EQ(hecras::createReport(state, context, project), -1);
    }
    ASSERT_EQ(ui.messages.size(), 4u);
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.text, "You need to setup HECRAS program path.");
        EXPECT_EQ(m.icon, Icon::Critical);
    }

    ui.messages.clear();
    state.hecRasPath = (dir / "ras.exe").string();
    test::writeFile(state.hecRasPath, "x");
    settings.registry = false;
    ASSERT_EQ(hecras::createReport(state, context, project), 0);
    EXPECT_TRUE(ui.messages.empty());
    // The settings name comes from the program path: dir/ras.exe gives dir/ras.
    EXPECT_EQ(settings.value((dir / "ras").string(), kTables, "Table1"), kHv);
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"start " + state.hecRasPath});
}

// A missing program file is refused; once it exists, an empty project path still returns 0, and
// the program is started and activated.
TEST_F(ConfigureTest, RunHecRas) {
    app::WorkingState state;
    state.hecRasPath = (dir / "ras.exe").string();
    EXPECT_EQ(hecras::runHECRAS(state, ui, launcher, project), -1);
    expectMessages({{"The HECRAS program file is missing.", Icon::Critical}});
    EXPECT_TRUE(launcher.calls.empty());

    ui.messages.clear();
    test::writeFile(state.hecRasPath, "x");
    EXPECT_EQ(hecras::runHECRAS(state, ui, launcher, ""), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(launcher.calls, (std::vector<std::string>{"start " + state.hecRasPath, "activate 4242"}));
}

}  // namespace
}  // namespace hydrovet
