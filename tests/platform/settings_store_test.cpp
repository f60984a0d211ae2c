// The program's settings store on QSettings (an INI file given to it) and in memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/settings_store.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Any earlier value is remembered so the destructor can restore it, or unset the variable when
    // there was none.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(QtSettingsStore, WritesAndReadsBackAnIniFile) {
    test::TempDir dir;
    // The "sub" directory does not exist yet, so the successful write below shows the store
    // creates it. The read before any file exists falls back to the default.
    platform::QtSettingsStore store(dir / "sub" / "settings.ini");
    EXPECT_EQ(store.read("HYDROVET", "HYDROVET", "HECRAS", "dflt"), "dflt");
    // Several keys are written in one call. Backslashes, commas and leading and trailing blanks
    // must come back unchanged at 297 and 298.
    ASSERT_TRUE(store.write("HYDROVET", "HYDROVET",
                            {{"HECRAS", "C:\\Program Files\\HEC\\ras.exe"}, {"File1", " /a b/c,d.prj "}, {"File2", ""}}));
    ASSERT_TRUE(store.write("Other", "HYDROVET", "HECRAS", "elsewhere"));

    platform::QtSettingsStore again(dir / "sub" / "settings.ini");
    EXPECT_EQ(again.read("HYDROVET", "HYDROVET", "HECRAS"), "C:\\Program Files\\HEC\\ras.exe");
    EXPECT_EQ(again.read("HYDROVET", "HYDROVET", "File1"), " /a b/c,d.prj ");
    // A key stored with an empty value is present, so the default is not used.
    EXPECT_EQ(again.read("HYDROVET", "HYDROVET", "File2", "dflt"), "");  // present and empty
    // The application and section arguments are not interchangeable: swapped, they find nothing.
    EXPECT_EQ(again.read("HYDROVET", "Other", "HECRAS", "dflt"), "dflt");
    EXPECT_EQ(again.read("Other", "HYDROVET", "HECRAS"), "elsewhere");
}

// QSettings reads an unquoted comma in a value as a list separator. The store must still return
// the whole text.
TEST(QtSettingsStore, ValuesWrittenByHandWithCommasReadWhole) {
    test::TempDir dir;
    test::writeFile(dir / "s.ini", "[HYDROVET]\nHYDROVET\\File1=/x/a,b.prj\n");
    platform::QtSettingsStore store(dir / "s.ini");
    EXPECT_EQ(store.read("HYDROVET", "HYDROVET", "File1"), "/x/a,b.prj");
}

TEST(QtSettingsStore, FailuresAreReportedNotThrown) {
    test::TempDir dir;
    test::writeFile(dir / "plain", "x");
    platform::QtSettingsStore underFile(dir / "plain" / "s.ini");  // its directory cannot be made
    EXPECT_FALSE(underFile.write("HYDROVET", "HYDROVET", {{"File1", "a"}, {"File2", "b"}}));
    EXPECT_EQ(underFile.read("HYDROVET", "HYDROVET", "File1", "dflt"), "dflt");

    // Given a directory as its file, the store reads nullopt when no default is passed, and the
    // write fails.
    platform::QtSettingsStore aDirectory(dir.path());  // a directory is no settings file
    EXPECT_EQ(aDirectory.read("HYDROVET", "HYDROVET", "File1"), std::nullopt);
    EXPECT_FALSE(aDirectory.write("HYDROVET", "HYDROVET", "File1", "a"));
}

TEST(QtSettingsStore, LocationFromOptionOrEnvironment) {
    test::TempDir dir;
    EXPECT_EQ(platform::openUserSettings(dir / "given.ini")->iniFile(), dir / "given.ini");
    {
        ScopedEnv env(platform::kSettingsDirVariable, dir.path().string());
        // With the variable set and no path given, the file is HYDROVET.ini in that directory.
        EXPECT_EQ(platform::openUserSettings()->iniFile(), dir / "HYDROVET.ini");
        EXPECT_EQ(platform::openUserSettings(dir / "given.ini")->iniFile(), dir / "given.ini");
    }
    {
        // An empty value is not taken as a directory.
        ScopedEnv env(platform::kSettingsDirVariable, "");
        EXPECT_TRUE(platform::openUserSettings()->iniFile().empty());  // the per-user location
    }
}

// failWrites rejects a write and keeps the stored value. failReads makes read give nullopt even
// for a key that is stored.
TEST(MemorySettingsStore, KeepsValuesAndFailsOnRequest) {
    platform::MemorySettingsStore store;
    EXPECT_EQ(store.read("A", "S", "K", "d"), "d");
    EXPECT_TRUE(store.write("A", "S", {{"K", "v"}, {"L", "w"}}));
    EXPECT_EQ(store.read("A", "S", "K"), "v");
    EXPECT_EQ(store.value("A", "S", "L"), "w");
    EXPECT_EQ(store.value("A", "T", "K"), std::nullopt);
    store.failWrites = true;
    EXPECT_FALSE(store.write("A", "S", "K", "x"));
    EXPECT_EQ(store.value("A", "S", "K"), "v");
    store.failReads = true;
    EXPECT_EQ(store.read("A", "S", "K"), std::nullopt);
}

}  // namespace
}  // namespace hydrovet
