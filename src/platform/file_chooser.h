// The file and directory dialogs as the core asks for them. The desktop program answers with
// its dialogs; tests answer from a script.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::platform {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A file-open dialog. `filter` lists description and pattern pairs, each ended by "|"
    // ("HECRAS Project File (*.prj)|*.prj|"); `filterIndex` (from 1) is the one selected first;
    // `startDir` is where the dialog opens (empty: where it opened last). The chosen path, or ""
    // when the dialog was cancelled.
    virtual std::string chooseFile(std::string_view filter, int filterIndex, std::string_view startDir) = 0;
    // A directory dialog opening at `startDir`. The chosen directory, or "" when cancelled.
    virtual std::string chooseDirectory(std::string_view startDir) = 0;
    // A file-save dialog with `filter` as above, proposing `startPath` (directory and name). The
    // chosen path, or "" when cancelled. A chooser that cannot save cancels.
    virtual std::string chooseSaveFile(std::string_view filter, int filterIndex, std::string_view startPath) {
        (void)filter;
        (void)filterIndex;
        (void)startPath;
        return {};
    }
};

// Answers the dialogs from a list, for tests; an exhausted list cancels. Each request is kept.
class ScriptedFileChooser : public FileChooser {
public:
    struct Request {
        std::string filter;  // empty for a directory dialog
        int filterIndex;
        std::string startDir;
    };

    std::string chooseFile(std::string_view filter, int filterIndex, std::string_view startDir) override {
        requests.push_back({std::string(filter), filterIndex, std::string(startDir)});
        return next();
    }
    std::string chooseDirectory(std::string_view startDir) override {
        requests.push_back({std::string(), 0, std::string(startDir)});
        return next();
    }
    // Kept with startDir holding the proposed path.
    std::string chooseSaveFile(std::string_view filter, int filterIndex, std::string_view startPath) override {
        requests.push_back({std::string(filter), filterIndex, std::string(startPath)});
        return next();
    }

    std::deque<std::string> answers;
    std::vector<Request> requests;

private:
    std::string next() {
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace hydrovet::platform
