// Drawing text needs a QGuiApplication; the plot tests share one for the whole run (offscreen).
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace hydrovet::plots::test {

inline void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "hydrovet_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

}  // namespace hydrovet::plots::test
