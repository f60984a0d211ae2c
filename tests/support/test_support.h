// Helpers shared by the tests: temporary directories and an application directory with the
// support files the build produced.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hydrovet::test {

// A fresh directory removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The build's directory of executables and support files.
std::filesystem::path binDir();
// The folder of real HEC-RAS files beside the repository (may be absent).
std::filesystem::path sharedDir();

// Copies check.mdb, hydrovet.txt, hydrovet.hlp and hydrovet.cnt from the build into `dir`.
void copySupportFiles(const std::filesystem::path& dir);

std::string readFile(const std::filesystem::path& path);
// The lines of a text, or of a file, without their line ends (LF or CR LF).
std::vector<std::string> splitLines(const std::string& bytes);
std::vector<std::string> readLines(const std::filesystem::path& path);
// The lines of a check report, which must end in CR LF: a last line without it is marked
// "<no CR LF>" so that a comparison shows it.
std::vector<std::string> crlfLines(const std::string& bytes);
// Copies every file of a project folder into `dir` and makes the copies writable (the shared
// real projects are read-only).
void copyProject(const std::filesystem::path& source, const std::filesystem::path& dir);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The two messages an extraction of the real project G103-00-00LH shows, both with the
// exclamation icon and their lines joined by CR LF. First, its flow file names the profiles
// "1PCT_100yr" and "1PCTFloodway_100yrFW" where its report says "100yr" and "FW"; then, its
// geometry file names river and reach "G103-00-00LH" / "G1030000LH_0001" where its report says
// "G103-00-00 (LH)" / "Lake Houston".
extern const char* const kG103ProfileMessage;
extern const char* const kG103GeometryMessage;

}  // namespace hydrovet::test
