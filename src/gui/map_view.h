// The Map and Profile tabs of the findings panel: the plan-view map of the model with the findings
// of the shown report in place (MapView) and the channel profile of each reach with a tick per
// finding (ProfileView, profile_view.h), and FindingsOverview, which reads both from the check
// database for the panel and passes a finding chosen in either back to it.
//
// The map zooms with the wheel (about the pointer) and the + and - buttons, pans by dragging, and
// fits the model to the view with "Fit", a double-click or the 0 key. Hovering a section names it
// and its codes; clicking a section with findings chooses its first finding in the panel, which
// marks it in the report and plots its section.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "findings/levels.h"
#include "plots/map_painter.h"
#include "plots/map_plot.h"
#include "state/working_state.h"

class QToolButton;

namespace hydrovet::gui {

class ProfileView;

// A small square in the colour of a level ("attention", "check", "information"; anything else:
// grey), for the rows of the findings panel.
QIcon levelIcon(const std::string& level);

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    // Shows `map`; the sites' findings are indices into `findings`.
    void setMap(plots::MapData map, std::vector<checks::Finding> findings);
    // Shows no map, only `reason`.
    void clearMap(const QString& reason);
    // Draws the section of `site` wider, with a ring; nullopt: none.
    void highlightSite(std::optional<int> site);

    const std::optional<plots::MapData>& map() const { return map_; }
    QString reason() const { return reason_; }
    double zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }
    // The map's frame in the widget as it is drawn now.
    plots::MapFrame frame() const;
    // The section under a point of the widget, or -1.
    int sectionAt(QPoint at) const;
    // The tooltip for a point of the widget: the section there and its codes; empty when none.
    QString toolTipAt(QPoint at) const;

    QSize sizeHint() const override { return QSize(560, 420); }
    QSize minimumSizeHint() const override { return QSize(240, 200); }

public slots:
    void fit();
    void zoomIn();
    void zoomOut();
    // Multiplies the zoom by `factor`, keeping the map point under `at` where it is.
    void zoomAbout(QPointF at, double factor);

signals:
    // A click on a section with findings: the index of its site in the map.
    void siteChosen(int site);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    plots::MapDrawing drawing() const;

    std::optional<plots::MapData> map_;
    std::vector<checks::Finding> findings_;
    QString reason_;
    double zoom_ = 1.0;
    QPointF pan_;
    std::optional<int> highlighted_;
    std::optional<QPointF> pressedAt_;
    QPointF lastAt_;
    bool dragged_ = false;
    QToolButton* fit_ = nullptr;
    QToolButton* in_ = nullptr;
    QToolButton* out_ = nullptr;
};

// Reads the map and the channel profiles of a report's findings for the panel's tabs and hands a
// finding chosen on either back.
class FindingsOverview : public QObject {
    Q_OBJECT
public:
    FindingsOverview(const app::WorkingState& state, QWidget* parent);

    MapView* mapView() const { return map_; }
    ProfileView* profileView() const { return profile_; }

    // The levels of the codes, read from the application directory the first time (none when
    // the levels file cannot be read).
    const findings::LevelTable& levels();

    // Shows the map and profiles of `findings` when the check database holds the open project's
    // data (its data extracted and its profiles chosen); otherwise says why there are none.
    void load(const std::vector<checks::Finding>& findings);
    void clear(const QString& reason);
    // Marks a finding (an index into the findings loaded) on the map and the profile.
    void showFinding(std::optional<int> finding);

signals:
    // A finding chosen on the map (the first of a section's) or on the profile.
    void findingChosen(int finding);

private:
    const app::WorkingState& state_;
    std::optional<findings::LevelTable> levels_;
    std::vector<int> siteOf_;  // per finding: its site on the map, or -1
    std::vector<std::vector<int>> siteFindings_;
    MapView* map_ = nullptr;
    ProfileView* profile_ = nullptr;
};

}  // namespace hydrovet::gui
