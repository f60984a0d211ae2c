/*
 * Provides the temporary directories, file copies and file reading and splitting helpers the tests
 * share, along with message texts that tests compare shown messages with. A TempDir creates a
 * unique empty directory when constructed and removes it, without throwing, when destroyed. The
 * readers work in binary mode so that CR LF pairs reach the splitters intact.
 */
#include "support/test_support.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace hydrovet::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The process id and a counter shared by all TempDirs make each name unique within a run.
    // remove_all first clears anything a run with the same process id left behind.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("hydrovet-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path binDir() { return HYDROVET_BIN_DIR; }
fs::path sharedDir() { return HYDROVET_SHARED_DIR; }

void copySupportFiles(const fs::path& dir) {
    for (const char* name : {"check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"})
        fs::copy_file(binDir() / name, dir / name, fs::copy_options::overwrite_existing);
}

// Binary mode keeps every CR; a file that cannot be opened throws.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Splits at each LF and strips one CR from the end of each line. A final LF adds no empty last
// line, while two LFs in a row give an empty line. For example, "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> readLines(const fs::path& path) { return splitLines(readFile(path)); }

// Unlike splitLines, only CR LF ends a line. An unterminated tail is kept with "<no CR LF>"
// appended, so a comparison shows where the line end is absent.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void copyProject(const fs::path& source, const fs::path& dir) {
    // Only the regular files at the top level are copied; subdirectories are skipped.
    for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path target = dir / entry.path().filename();
        // Default copy options make copy_file throw if the target already exists.
        fs::copy_file(entry.path(), target);
        // Owner read and write are added so a copy of a read-only source can be written and later
        // removed.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The file is truncated and written in binary, so the bytes land unchanged; a failed open or
    // write throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

const char* const kG103ProfileMessage =
    "The profiles of the report do not match those of the flow file.\r\n"
    "Flow file G103-00-00LH.f02: \"1PCT_100yr\", \"1PCTFloodway_100yrFW\"\r\n"
    "Report: \"100yr\", \"FW\"\r\n"
    "The report was probably made from another plan or flow file. The extraction goes on with the report's "
    "profiles.";

// openAndExtract leaves out exactly this text when it collects the extraction's messages.
const char* const kG103GeometryMessage =
    "The rivers and reaches of the geometry file do not match those of the report.\r\n"
    "Geometry file G103-00-00LH.g02: \"G103-00-00LH\" / \"G1030000LH_0001\"\r\n"
    "Report: \"G103-00-00 (LH)\" / \"Lake Houston\"\r\n"
    "The report was probably made from another geometry: ineffective flow areas, levees and\r\n"
    "blocked obstructions of the geometry file reach only the report's sections whose river\r\n"
    "and reach it names. Check that the report was generated from this geometry.";

}  // namespace hydrovet::test
