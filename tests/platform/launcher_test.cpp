// Starting programs by their exact path, without a shell.
#include <gtest/gtest.h>

#include "platform/launcher.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

TEST(ProcessLauncher, StartsAProgramWhosePathHasBlanks) {
#ifdef _WIN32
    GTEST_SKIP() << "uses a shell script";
#else
    test::TempDir dir;
    fs::create_directories(dir / "Program Files");
    const fs::path program = dir / "Program Files" / "ras run.exe";
    test::writeFile(program, "#!/bin/sh\nexit 0\n");
    fs::permissions(program, fs::perms::owner_all);
    platform::ProcessLauncher launcher;
    const auto pid = launcher.start(program.string(), {"a b", "; c"});
    ASSERT_TRUE(pid.has_value());
    EXPECT_GT(*pid, 0);
#endif
}

TEST(ProcessLauncher, APathIsNeverHandedToAShell) {
    test::TempDir dir;
    platform::ProcessLauncher launcher;
    // As a command line these would run; as one program path they name no file ("true" is looked
    // for in the current directory, not along the search path).
    for (const std::string& program :
         std::vector<std::string>{"/bin/sh -c true", "true; true", (dir / "absent.exe").string(), "", "true"})
        EXPECT_EQ(launcher.start(program), std::nullopt) << program;
}

TEST(ProcessLauncher, NoWindowServicesOffWindows) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows offers them";
#else
    platform::ProcessLauncher launcher;
    EXPECT_FALSE(launcher.activate(1));
    EXPECT_FALSE(launcher.sendKeys("%{F}{x}"));
#endif
}

TEST(RecordingLauncher, RecordsCalls) {
    platform::RecordingLauncher launcher;
    EXPECT_EQ(launcher.start("/hec/ras.exe", {"x"}), 4242);
    EXPECT_TRUE(launcher.activate(4242));
    EXPECT_TRUE(launcher.sendKeys("%{F}{x}"));
    launcher.startSucceeds = false;
    launcher.windowsServices = false;
    EXPECT_EQ(launcher.start("/b"), std::nullopt);
    EXPECT_FALSE(launcher.activate(1));
    EXPECT_EQ(launcher.calls,
              (std::vector<std::string>{"start /hec/ras.exe x", "activate 4242", "keys %{F}{x}", "start /b"}));
}

}  // namespace
}  // namespace hydrovet
