// What the widget tests share: an application directory with the support files, a copy of the
// bundled example project, and the menus of a main window as text.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <filesystem>
#include <string>

#include "gui/main_window.h"
#include "support/test_support.h"

namespace hydrovet::test {

// A temporary application directory with check.mdb and the message and help files, and a copy
// of examples/creek in a folder of its own.
struct ExampleFixture {
    TempDir dir;
    std::filesystem::path appDir;
    std::filesystem::path projectDir;
    std::string project;

    ExampleFixture() {
        appDir = dir / "app";
        projectDir = dir / "creek";
        std::filesystem::create_directories(appDir);
        std::filesystem::create_directories(projectDir);
        copySupportFiles(appDir);
        copyProject(std::filesystem::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", projectDir);
        project = (projectDir / "creek.prj").string();
    }
    std::string base() const { return project.substr(0, project.size() - 3); }
};

// Every menu of the window, one line per item: "menu | item | shortcut | enabled | visible",
// separators as "menu | -", hidden items included.
inline QStringList menuTree(const QMainWindow& window) {
    QStringList lines;
    for (QAction* menuAction : window.menuBar()->actions()) {
        const QString menu = menuAction->text();
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator()) {
                lines << menu + " | -" + (item->isVisible() ? "" : " (hidden)");
                continue;
            }
            lines << QStringList{menu, item->text(), item->shortcut().toString(),
                                 item->isEnabled() ? "enabled" : "disabled",
                                 item->isVisible() ? "visible" : "hidden"}
                         .join(" | ");
        }
    }
    return lines;
}

inline QAction* menuItem(const QMainWindow& window, const QString& menu, const QString& item) {
    for (QAction* menuAction : window.menuBar()->actions()) {
        if (menuAction->text() != menu) continue;
        for (QAction* action : menuAction->menu()->actions())
            if (action->text() == item) return action;
    }
    return nullptr;
}

}  // namespace hydrovet::test
