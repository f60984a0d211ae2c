// The checks and saving behind the setup dialog, the directory dialog's OK, and the lookup of
// the system information viewer.
#include <gtest/gtest.h>

#include "app/project.h"
#include "app/setup.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;
using platform::Icon;

// Tests the functions behind the setup dialog, which load, check and save the HEC-RAS program path
// and default directory in a settings store under section HYDROVET. The same functions also serve
// the file chooser, the directory dialog's start and OK, and the lookup and start of the system
// information viewer. Each test works on an in-memory settings store, a recording UI and a working
// state, so stored values, state and messages can be inspected after each call. The value "No", in
// any case, marks a setting as unset. setupOk checks the program before the directory and saves
// nothing until both pass.
class SetupTest : public ::testing::Test {
protected:
    std::optional<std::string> stored(const char* key) { return settings.value("HYDROVET", "HYDROVET", key); }

    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;
    platform::MemorySettingsStore settings;
};

// Both "no" and "No" load as an empty field, so the unset marker is matched without regard to
// case.
TEST_F(SetupTest, LoadLeavesOutValuesMarkedNo) {
    settings.set("HYDROVET", "HYDROVET", "HECRAS", "no");
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", "/study");
    auto fields = app::loadSetup(state, settings);
    EXPECT_EQ(fields.hecRasPath, "");
    EXPECT_EQ(fields.defaultDir, "/study");

    settings.set("HYDROVET", "HYDROVET", "HECRAS", "/hec/ras.exe");
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", "No");
    fields = app::loadSetup(state, settings);
    EXPECT_EQ(fields.hecRasPath, "/hec/ras.exe");
    EXPECT_EQ(fields.defaultDir, "");
}

// Empty fields are accepted and become "No", both in the store and in the working state.
TEST_F(SetupTest, OkWithBothFieldsEmptyStoresNo) {
    app::SetupFields fields;
    EXPECT_TRUE(app::setupOk(state, settings, ui, fields));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(stored("HECRAS"), "No");
    EXPECT_EQ(stored("DefaultDir"), "No");
    EXPECT_EQ(state.hecRasPath, "No");
    EXPECT_EQ(state.defaultDir, "No");
}

// An existing program file and directory are stored and taken into the state as given.
TEST_F(SetupTest, OkSavesExistingProgramAndDirectory) {
    test::writeFile(dir / "ras.exe", "x");
    app::SetupFields fields{(dir / "ras.exe").string(), dir.path().string()};
    EXPECT_TRUE(app::setupOk(state, settings, ui, fields));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(stored("HECRAS"), (dir / "ras.exe").string());
    EXPECT_EQ(stored("DefaultDir"), dir.path().string());
    EXPECT_EQ(state.hecRasPath, (dir / "ras.exe").string());
}

// The program is checked first. When it fails, the directory is left untouched even if it is also
// missing, as the first case shows. Only the field that failed is emptied. A directory is refused
// as the program, and a file is refused as the directory.
TEST_F(SetupTest, OkRefusesAMissingProgramThenAMissingDirectory) {
    test::writeFile(dir / "ras.exe", "x");
    struct Case {
        app::SetupFields fields;
        std::string message;
        app::SetupFields after;
    } cases[] = {
        {{(dir / "nope.exe").string(), (dir / "gone").string()}, "Can not find HECRAS program you specified.",
         {"", (dir / "gone").string()}},
        {{dir.path().string(), ""}, "Can not find HECRAS program you specified.", {"", ""}},  // a directory is no program
        {{(dir / "ras.exe").string(), (dir / "gone").string()}, "Can not find DEFAULT Directory you specified.",
         {(dir / "ras.exe").string(), ""}},
        {{"", (dir / "ras.exe").string()}, "Can not find DEFAULT Directory you specified.", {"", ""}},
    };
    for (auto& c : cases) {
        ui.messages.clear();
        // The state is reset to old values for each case, so the expectations below show that a
        // refusal replaces them with "No".
        state.hecRasPath = "/old/ras.exe";
        state.defaultDir = "/old";
        EXPECT_FALSE(app::setupOk(state, settings, ui, c.fields));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
        EXPECT_EQ(c.fields.hecRasPath, c.after.hecRasPath);
        EXPECT_EQ(c.fields.defaultDir, c.after.defaultDir);
        // Both values stay "No" until OK succeeds, even the valid program path.
        EXPECT_EQ(state.hecRasPath, "No");
        EXPECT_EQ(state.defaultDir, "No");
        // A refusal writes nothing to the store.
        EXPECT_FALSE(stored("HECRAS").has_value());
    }
}

// With failWrites set, even the empty fields, which pass every check, end in false and a critical
// message.
TEST_F(SetupTest, OkReportsAStoreThatCannotBeWritten) {
    settings.failWrites = true;
    app::SetupFields fields;
    EXPECT_FALSE(app::setupOk(state, settings, ui, fields));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: create HYDROVET registry...");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
}

// The chooser holds one answer, so the second call has none, which the test takes as a cancel. A
// cancel empties the program field but leaves the directory alone. The filter is a pipe-separated
// description and pattern, selected as index 1.
TEST_F(SetupTest, BrowserReplacesTheProgramFieldEvenWhenCancelled) {
    platform::ScriptedFileChooser chooser;
    chooser.answers = {"/hec/ras.exe"};
    app::SetupFields fields{"/before/ras.exe", "/d"};
    app::browseHecRasProgram(fields, chooser);
    EXPECT_EQ(fields.hecRasPath, "/hec/ras.exe");
    app::browseHecRasProgram(fields, chooser);  // cancelled
    EXPECT_EQ(fields.hecRasPath, "");
    EXPECT_EQ(fields.defaultDir, "/d");
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].filter, "HEC-RAS Program |ras.exe|");
    EXPECT_EQ(chooser.requests[0].filterIndex, 1);
}

// selectDirStart gives an empty start for the "no" marker. selectDirOk ignores an empty choice or
// one that does not exist.
TEST_F(SetupTest, DirectoryDialog) {
    state.defaultDir = "no";
    EXPECT_EQ(app::selectDirStart(state), "");
    state.defaultDir = dir.path().string();
    EXPECT_EQ(app::selectDirStart(state), dir.path().string());

    app::SetupFields fields{"", "/before"};
    app::selectDirOk("", fields);
    EXPECT_EQ(fields.defaultDir, "/before");
    app::selectDirOk((dir / "gone").string(), fields);
    EXPECT_EQ(fields.defaultDir, "/before");
    app::selectDirOk(dir.path().string(), fields);
    EXPECT_EQ(fields.defaultDir, dir.path().string());
}

// String values are cut at the first NUL and at 1024 characters. 32-bit numbers become "&h" plus
// upper-case hex without leading zeros, so 31 gives "&h1F" and 0 gives "&h0".
TEST(SystemInfo, RegistryValueText) {
    EXPECT_EQ(app::registryValueText(std::string("C:\\Program Files\\msinfo32.exe")), "C:\\Program Files\\msinfo32.exe");
    EXPECT_EQ(app::registryValueText(std::string("abc\0", 4)), "abc");
    EXPECT_EQ(app::registryValueText(std::string(2000, 'x')), std::string(1024, 'x'));
    EXPECT_EQ(app::registryValueText(std::uint32_t{31}), "&h1F");
    EXPECT_EQ(app::registryValueText(std::uint32_t{0}), "&h0");
    EXPECT_EQ(app::registryValueText(std::uint32_t{0xFFFFFFFFu}), "&hFFFFFFFF");
}

// The first place, MSINFO|PATH, names the program itself. The second names a directory to which
// "\MSINFO32.EXE" is appended, and that result is used only if the file exists.
TEST(SystemInfo, ViewerIsLookedUpInItsTwoPlaces) {
    test::TempDir dir;
    test::writeFile(dir / "x\\MSINFO32.EXE", "x");  // the viewer's file as the second place names it
    const std::string first = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
    const std::string second = "SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";

    app::MemoryMachineRegistry registry;
    EXPECT_EQ(app::systemInfoProgram(registry), std::nullopt);
    registry.values[second] = (dir / "x").string();
    EXPECT_EQ(app::systemInfoProgram(registry), (dir / "x").string() + "\\MSINFO32.EXE");
    registry.values[second] = (dir / "y").string();  // that file does not exist
    EXPECT_EQ(app::systemInfoProgram(registry), std::nullopt);
    // The first place wins and its value is returned without an existence check, since
    // C:\Tools\msinfo32.exe is not created here.
    registry.values[first] = std::string("C:\\Tools\\msinfo32.exe");
    EXPECT_EQ(app::systemInfoProgram(registry), "C:\\Tools\\msinfo32.exe");
}

// With no viewer found, the call returns false without launching. A failed launch returns false
// and records two identical information boxes, and a successful one adds none.
TEST(SystemInfo, UnavailableViewerGivesTheInformationBox) {
    app::MemoryMachineRegistry registry;
    platform::RecordingLauncher launcher;
    platform::RecordingUi ui;
    EXPECT_FALSE(app::startSystemInfo(registry, launcher, ui));
    EXPECT_TRUE(launcher.calls.empty());

    registry.values["SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH"] = std::string("C:\\msinfo32.exe");
    launcher.startSucceeds = false;
    EXPECT_FALSE(app::startSystemInfo(registry, launcher, ui));
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"start C:\\msinfo32.exe"});
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.text, "System Information Is Unavailable At This Time");
        EXPECT_EQ(m.icon, Icon::Information);
    }

    launcher.startSucceeds = true;
    EXPECT_TRUE(app::startSystemInfo(registry, launcher, ui));
    EXPECT_EQ(ui.messages.size(), 2u);
}

// Off Windows, the system registry answers every read with nothing.
TEST(SystemInfo, NoRegistryOffWindows) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry exists here";
#else
    app::SystemMachineRegistry registry;
    EXPECT_EQ(registry.readValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"), std::nullopt);
#endif
}

}  // namespace
}  // namespace hydrovet
