// The main window of the desktop program.
#pragma once

#include <QMainWindow>

#include "state/working_state.h"
#include "gui/qt_ui.h"

namespace hydrovet::gui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(app::WorkingState& state, QWidget* parent = nullptr);

protected:
    // Closing empties and compacts the check database; a failure never blocks closing.
    void closeEvent(QCloseEvent* event) override;

private:
    app::WorkingState& state_;
    QtUi ui_;
};

}  // namespace hydrovet::gui
