// The file and directory dialogs of the desktop program.
#pragma once

#include <QString>

#include "platform/file_chooser.h"

class QWidget;

namespace hydrovet::gui {

// A filter as the core writes it, description and pattern pairs each ended by "|"
// ("HECRAS Project File (*.prj)|*.prj|"), as the Qt file dialog takes it: one line per pair, the
// pattern in parentheses after the description unless the description shows it already.
QStringList qtFileFilters(std::string_view filter);

class QtFileChooser : public platform::FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::string chooseFile(std::string_view filter, int filterIndex, std::string_view startDir) override;
    std::string chooseDirectory(std::string_view startDir) override;
    std::string chooseSaveFile(std::string_view filter, int filterIndex, std::string_view startPath) override;

private:
    QWidget* parent_;
};

}  // namespace hydrovet::gui
