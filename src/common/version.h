// The program's own version and build date, one for both front ends (the desktop's splash window
// and About box, hydrovet-cli --version), and the platform it runs on.
#pragma once

#include <string>
#include <string_view>

namespace hydrovet::common {

// The version of this build, from the project's CMake version ("2.0.0").
std::string_view programVersion();

// The date this build was made, "2025-05-14" (UTC).
std::string_view buildDate();

// "HYDROVET 2.0.0, built 2025-05-14".
std::string versionLine();

// The operating system and processor the program runs on, as the system names them:
// "Debian GNU/Linux 12 (bookworm), x86_64", "Windows 10 Version 22H2, x86_64".
std::string platformDescription();

}  // namespace hydrovet::common
