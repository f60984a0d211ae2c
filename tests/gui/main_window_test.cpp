// The desktop main window: its caption, and closing it empties the check database.
#include <QtTest/QtTest>

#include <filesystem>

#include "checkdb/database.h"
#include "gui/main_window.h"

namespace fs = std::filesystem;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void captionAndCloseCleansDatabase() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path appDir = dir.path().toStdString();
        fs::copy_file(fs::path(HYDROVET_BIN_DIR) / "check.mdb", appDir / "check.mdb");
        {
            auto db = hydrovet::checkdb::Database::open(appDir / "check.mdb");
            db.insertRow("cs", {{"struc", " "}});
        }

        hydrovet::app::WorkingState state;
        state.appDir = appDir;
        hydrovet::gui::MainWindow window(state);
        QCOMPARE(window.windowTitle(), QStringLiteral("HYDROVET"));
        window.show();
        QVERIFY(window.close());

        auto db = hydrovet::checkdb::Database::open(appDir / "check.mdb");
        QVERIFY(!db.hasRows("cs"));
        QCOMPARE(db.rowCount("pipearch"), 51);
        QVERIFY(!fs::exists(appDir / "checkbackup.mdb"));
        QVERIFY(!fs::exists(appDir / "checknew.mdb"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
