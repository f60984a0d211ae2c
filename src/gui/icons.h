// The pictures of the desktop program, drawn here: the toolbar's pictures, the program icon and
// the splash window's logo. Nothing is loaded from image files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace hydrovet::gui {

// The toolbar picture of a picture key: "Open Project", "Extract Data", "NT Check",
// "Cross section", "Floodway Check", "Structure Check", "Profile Check", "Report". An unknown key
// gives a null icon.
QIcon toolbarIcon(const QString& pictureKey);

// The program's picture (a river cross section under a check mark), `size` pixels square.
QPixmap programPixmap(int size);
QIcon programIcon();

}  // namespace hydrovet::gui
