/*
 * Builds three modal dialogs: the About window, the system information window it opens, and the
 * project information window. Each constructor parents its widgets to the dialog, so Qt deletes
 * them with it. It then lays them out, sizes the window and only after that centres it on the
 * primary screen. The system information lines come from one free function that feeds both the
 * grid of labels and the copied text, so what is shown and what is copied match. The About window
 * builds a fresh system information dialog on each click and hands it to a function the caller may
 * supply.
 */
#include "gui/about_dialog.h"

#include <algorithm>

#include <QClipboard>
#include <QLocale>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/version.h"
#include "gui/icons.h"

namespace hydrovet::gui {

namespace {

// Moves the window so its centre sits on the centre of the primary screen's usable area, using the
// window's current size, so callers resize first. Example: a usable area of 1920 by 1040 at the
// origin has centre (959, 519), and a 560 by 300 window has rect centre (279, 149), so it moves to
// (680, 370). Without a primary screen the window stays where it is.
void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

QString fromStd(const std::string& s) { return QString::fromStdString(s); }
// A string_view need not end in a null character, so its length is passed explicitly.
QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// ---- system information ----

std::vector<std::pair<QString, QString>> systemInfoLines(const std::filesystem::path& appDir) {
    std::vector<std::pair<QString, QString>> lines;
    lines.emplace_back(QStringLiteral("Program:"), fromStd(common::versionLine()));
    // First the Qt library loaded at run time, then the one the program was compiled against; the
    // two can differ.
    lines.emplace_back(QStringLiteral("Qt:"),
                       QStringLiteral("%1 (built with %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));
    lines.emplace_back(QStringLiteral("Platform:"), fromStd(common::platformDescription()) +
                                                        QStringLiteral(", window system ") +
                                                        QGuiApplication::platformName());
    lines.emplace_back(QStringLiteral("Application directory:"), fromStd(appDir.string()));
    const std::filesystem::path database = appDir / "check.mdb";
    std::error_code ec;
    // The error_code overload does not throw: any failure to read the size sets ec, and then only
    // " (missing)" follows the path.
    const auto size = std::filesystem::file_size(database, ec);
    lines.emplace_back(QStringLiteral("Check database:"),
                       fromStd(database.string()) +
                           (ec ? QStringLiteral(" (missing)")
                               : QStringLiteral(", %1 bytes").arg(QLocale::c().toString(static_cast<qulonglong>(size)))));
    return lines;
}

SystemInfoDialog::SystemInfoDialog(const std::filesystem::path& appDir, app::MachineRegistry& registry,
                                   platform::Launcher& launcher, platform::Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("System Information"));
    setObjectName(QStringLiteral("systemInfo"));
    setModal(true);
    auto* grid = new QGridLayout;
    int row = 0;
    QStringList text;
    // Each pair becomes a bold label in column 0 and a selectable, wrapping plain-text value in
    // column 1, which takes all spare width; the same pair goes into the copied text as "label
    // value".
    for (const auto& [label, value] : systemInfoLines(appDir)) {
        auto* name = new QLabel(label, this);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        auto* shown = new QLabel(value, this);
        shown->setTextFormat(Qt::PlainText);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setWordWrap(true);
        grid->addWidget(name, row, 0, Qt::AlignTop);
        grid->addWidget(shown, row, 1, Qt::AlignTop);
        ++row;
        text << label + QLatin1Char(' ') + value;
    }
    grid->setColumnStretch(1, 1);
    text_ = text.join(QLatin1Char('\n'));

    copy_ = new QPushButton(QStringLiteral("&Copy"), this);
    viewer_ = new QPushButton(QStringLiteral("System Information &Viewer..."), this);
    // Whether a viewer program exists is looked up once, when the dialog is built; the button
    // stays hidden when none is found.
    viewer_->setVisible(app::systemInfoProgram(registry).has_value());
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(copy_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(text_); });
    // The lambda keeps references to registry, launcher and ui, so those objects must live as long
    // as this dialog.
    connect(viewer_, &QPushButton::clicked, this,
            [&registry, &launcher, &ui] { app::startSystemInfo(registry, launcher, ui); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_);
    buttons->addWidget(viewer_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // At least 560 pixels wide, wider if the layout asks for it, with the layout's own height.
    resize(std::max(560, sizeHint().width()), sizeHint().height());
    centreOnScreen(*this);
}

// ---- About ----

QString AboutDialog::versionLine() {
    return QStringLiteral("Version %1, built %2").arg(fromView(common::programVersion()), fromView(common::buildDate()));
}

QString AboutDialog::platformLine() {
    return QStringLiteral("Running on %1, with Qt %2")
        .arg(fromStd(common::platformDescription()), QString::fromLatin1(qVersion()));
}

QString AboutDialog::description() {
    return QStringLiteral(
        "HYDROVET was developed by the HYDROVET project team for Corvath, the sponsoring agency. "
        "The program is designed to check input/output data of HEC-RAS versions 2.2.1/3.0.1/3.1.1/3.1.2 "
        "for floodplain and floodway studies: Manning's n values and transition losses, cross sections, "
        "floodways, structures and multiple profiles.\n\n"
        "Please send your comments or questions to:");
}

AboutDialog::AboutDialog(app::MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui,
                         std::filesystem::path appDir, std::function<void(QDialog&)> showModal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("About HYDROVET program"));
    setObjectName(QStringLiteral("aboutDialog"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(programPixmap(64));

    auto* title = new QLabel(QStringLiteral("HYDROVET"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);
    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    auto* platformText = new QLabel(platformLine(), this);
    platformText->setObjectName(QStringLiteral("platformLine"));
    platformText->setWordWrap(true);
    auto* text = new QLabel(description(), this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    auto* contact = new QLabel(QStringLiteral("HYDROVET project team, Corvath"), this);
    QFont contactFont = contact->font();
    contactFont.setBold(true);
    contact->setFont(contactFont);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    systemInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // A null showModal is replaced by one that runs the dialog's own event loop with exec().
    if (!showModal) showModal = [](QDialog& dialog) { dialog.exec(); };
    connect(systemInfo_, &QPushButton::clicked, this,
            [this, &registry, &launcher, &ui, appDir = std::move(appDir), showModal = std::move(showModal)] {
                // The dialog lives on this handler's stack and is destroyed when showModal
                // returns, so showModal must be done with it by then.
                SystemInfoDialog info(appDir, registry, launcher, ui, this);
                showModal(info);
            });

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addWidget(platformText);
    texts->addSpacing(8);
    texts->addWidget(text);
    texts->addWidget(contact);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(systemInfo_);
    buttons->addStretch(1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The width is fixed at 520 and the height at what the wrapped text needs at that width; when
    // heightForWidth gives no positive height, the size hint's height is used instead.
    setFixedWidth(520);
    setFixedHeight(heightForWidth(520) > 0 ? heightForWidth(520) : sizeHint().height());
    centreOnScreen(*this);
}

// ---- project information ----

ProjectInfoDialog::ProjectInfoDialog(const app::ProjectInformation& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QString::fromLatin1(app::kProjectInformationCaption));
    setObjectName(QStringLiteral("projectInfo"));
    setModal(true);
    // labels and values are parallel arrays of five entries, matched by index in the loop below.
    const QString labels[] = {QStringLiteral("Project:"), QStringLiteral("Current Plan:"),
                              QStringLiteral("Current Geometry:"), QStringLiteral("Current Flow:"),
                              QStringLiteral("Data Source:")};
    const std::string* values[] = {&info.project, &info.plan, &info.geometry, &info.flow, &info.source};
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 5; ++k) {
        auto* edit = new QLineEdit(QString::fromStdString(*values[k]), this);
        edit->setReadOnly(true);
        // Puts each field's view at the start of its text, so a long path shows its beginning.
        edit->setCursorPosition(0);
        fields_[static_cast<std::size_t>(k)] = edit;
        grid->addWidget(new QLabel(labels[k], this), k, 0);
        grid->addWidget(edit, k, 1);
    }
    grid->setColumnStretch(1, 1);
    exit_ = new QPushButton(QStringLiteral("&Exit"), this);
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(exit_, 5, 1, Qt::AlignHCenter);
    // Wide enough for the longest path, within the screen (a longer one scrolls in its field).
    int widest = 0;
    for (QLineEdit* edit : fields_)
        widest = std::max(widest, edit->fontMetrics().horizontalAdvance(edit->text()) + 16);
    // The size hint with the first field's hinted width replaced by the widest text plus 16
    // pixels, and at least 560. Example: a hint of 400, a field hint of 250 and a widest text of
    // 700 give 400 − 250 + 716 = 866; on a 1920-wide screen the cap of 1880 leaves 866.
    int width = std::max(560, sizeHint().width() - fields_[0]->sizeHint().width() + widest);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    resize(width, sizeHint().height());
    centreOnScreen(*this);
}

}  // namespace hydrovet::gui
