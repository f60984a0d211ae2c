#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>

#include "checkdb/maintenance.h"

namespace hydrovet::gui {

MainWindow::MainWindow(app::WorkingState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), ui_(this) {
    setWindowTitle(QStringLiteral("HYDROVET"));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    ui_.setBusy(true);
    if (state_.databaseLocked) checkdb::cleanDatabase(state_.appDir);
    ui_.setBusy(false);
    event->accept();
}

}  // namespace hydrovet::gui
