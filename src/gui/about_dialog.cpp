#include "gui/about_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/icons.h"

namespace hydrovet::gui {

namespace {

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

// ---- About ----

QString AboutDialog::versionLine() { return QStringLiteral(" Version 1.4,  March 2005"); }

QString AboutDialog::description() {
    return QStringLiteral(
        "HYDROVET was developed by the HYDROVET project team for Corvath, the sponsoring agency. "
        "The program is designed to check input/output data of HEC-RAS versions 2.2.1/3.0.1/3.1.1/3.1.2 "
        "for floodplain and floodway studies: Manning's n values and transition losses, cross sections, "
        "floodways, structures and multiple profiles.\n\n"
        "Please send your comments or questions to:");
}

AboutDialog::AboutDialog(app::MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("About HYDROVET program"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(programPixmap(64));

    auto* title = new QLabel(QStringLiteral("HYDROVET"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);
    auto* version = new QLabel(versionLine(), this);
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
    connect(systemInfo_, &QPushButton::clicked, this,
            [&registry, &launcher, &ui] { app::startSystemInfo(registry, launcher, ui); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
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
    setFixedWidth(520);
    setFixedHeight(heightForWidth(520) > 0 ? heightForWidth(520) : sizeHint().height());
    centreOnScreen(*this);
}

// ---- project information ----

ProjectInfoDialog::ProjectInfoDialog(const app::ProjectInformation& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QString::fromLatin1(app::kProjectInformationCaption));
    setModal(true);
    const QString labels[] = {QStringLiteral("Project:"), QStringLiteral("Current Plan:"),
                              QStringLiteral("Current Geometry:"), QStringLiteral("Current Flow:")};
    const std::string* values[] = {&info.project, &info.plan, &info.geometry, &info.flow};
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 4; ++k) {
        auto* edit = new QLineEdit(QString::fromStdString(*values[k]), this);
        edit->setReadOnly(true);
        edit->setCursorPosition(0);
        fields_[static_cast<std::size_t>(k)] = edit;
        grid->addWidget(new QLabel(labels[k], this), k, 0);
        grid->addWidget(edit, k, 1);
    }
    grid->setColumnStretch(1, 1);
    exit_ = new QPushButton(QStringLiteral("&Exit"), this);
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(exit_, 4, 1, Qt::AlignHCenter);
    resize(560, sizeHint().height());
    centreOnScreen(*this);
}

}  // namespace hydrovet::gui
