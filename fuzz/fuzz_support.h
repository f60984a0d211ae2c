// What every harness shares: a check database created once per process in a directory of its
// own, a working state pointing at it, a file the input is written to, a user interface that
// swallows messages. Every input runs the core in this one process; a crash, a hang or a
// sanitizer report is a finding, a refusal of a broken file is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "checkdb/schema.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::fuzz {

class QuietUi : public platform::Ui {
public:
    void message(std::string_view, platform::Icon, std::string_view = {}) override {}
    bool askYesNo(std::string_view, platform::Icon, std::string_view = {}) override { return false; }
    void setBusy(bool) override {}
    void progress(int, std::string_view) override {}
    void processEvents() override {}
};

struct Workspace {
    std::filesystem::path dir;
    app::WorkingState state;
    QuietUi ui;

    Workspace() {
        dir = std::filesystem::temp_directory_path() / ("hydrovet-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        state.appDir = dir;
        if (!std::filesystem::exists(state.checkDatabasePath())) checkdb::createDatabase(state.checkDatabasePath());
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes the input to `name` in the workspace and returns its path.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        const std::filesystem::path path = dir / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path.string();
    }
};

inline Workspace& workspace() {
    static Workspace w;
    return w;
}

}  // namespace hydrovet::fuzz
