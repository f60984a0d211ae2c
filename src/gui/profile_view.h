// The Profile tab of the findings panel: the channel profile of one reach (a box above it chooses
// the reach) with a tick per finding of the shown report at its station, coloured by its level
// (plots/channel_profile.h, plots/profile_painter.h).
//
// The wheel zooms along the river stations about the pointer, dragging pans, "Fit", a
// double-click or the 0 key shows the whole reach. Hovering a tick names its finding; clicking it
// chooses that finding in the findings panel.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "plots/channel_profile.h"
#include "plots/profile_painter.h"

class QComboBox;
class QToolButton;

namespace hydrovet::gui {

class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(QWidget* parent = nullptr);

    void setProfiles(std::vector<plots::ChannelProfile> profiles);
    void clearProfiles(const QString& reason);
    // Shows the reach of a finding's tick and marks the tick; nullopt: no mark.
    void showFinding(std::optional<int> finding);

    const std::vector<plots::ChannelProfile>& profiles() const { return profiles_; }
    int currentReach() const { return current_; }
    void setCurrentReach(int reach);
    QString reason() const { return reason_; }
    QComboBox* reachBox() const { return reach_; }
    // The drawn span of river stations; none: the whole reach.
    const std::optional<plots::Span>& stations() const { return stations_; }
    // Where the ticks of the shown reach are drawn in the widget.
    std::vector<plots::TickBox> tickBoxes() const;
    // The finding whose tick is under a point of the widget, or -1.
    int findingAt(QPoint at) const;
    QString toolTipAt(QPoint at) const;

    QSize sizeHint() const override { return QSize(560, 420); }
    QSize minimumSizeHint() const override { return QSize(240, 220); }

public slots:
    void fit();
    // Narrows (factor < 1) or widens the span of stations about the station under `x`.
    void zoomAbout(double x, double factor);

signals:
    void findingChosen(int finding);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    const plots::ChannelProfile* profile() const;
    plots::ProfileGeometry layout() const;
    double stationAt(double x) const;

    std::vector<plots::ChannelProfile> profiles_;
    int current_ = -1;
    std::optional<plots::Span> stations_;
    std::optional<int> highlighted_;
    QString reason_;
    std::optional<QPointF> pressedAt_;
    QPointF lastAt_;
    bool dragged_ = false;
    QComboBox* reach_ = nullptr;
    QToolButton* fit_ = nullptr;
};

}  // namespace hydrovet::gui
