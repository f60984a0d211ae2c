/*
 * Reports the version and build date from macros the build defines, and the running system and
 * processor as QSysInfo names them.
 */
#include "common/version.h"

#include <QString>
#include <QSysInfo>

#include "build_date.h"

#ifndef HYDROVET_VERSION
#error "HYDROVET_VERSION is set by the build (CMakeLists.txt)"
#endif

namespace hydrovet::common {

std::string_view programVersion() { return HYDROVET_VERSION; }

std::string_view buildDate() { return HYDROVET_BUILD_DATE; }

std::string versionLine() {
    return "HYDROVET " + std::string(programVersion()) + ", built " + std::string(buildDate());
}

// Both names are converted from QString with toStdString, which yields UTF-8.
std::string platformDescription() {
    return QSysInfo::prettyProductName().toStdString() + ", " + QSysInfo::currentCpuArchitecture().toStdString();
}

}  // namespace hydrovet::common
