#include "plots/plot_painter.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <set>

namespace hydrovet::plots {

namespace {

// Steps of 1, 2 or 5 times a power of ten giving about `count` ticks over the span.
double tickStep(double span, int count) {
    if (span <= 0.0) return 1.0;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

QString tickText(double value, double step) {
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return QString::number(value, 'f', decimals);
}

const QColor kGround(60, 45, 30);
const QColor kGroundFill(222, 205, 170);
const QColor kBank(0, 140, 60);
const QColor kLevee(200, 30, 30);
const QColor kIneffective(120, 120, 120);
const QColor kEncroachment(170, 0, 170);
const QColor kWaterColours[] = {QColor(20, 90, 220), QColor(0, 160, 200), QColor(230, 120, 0), QColor(110, 60, 180),
                                QColor(0, 120, 90)};

struct LegendEntry {
    QString text;
    QPen pen;
    QBrush brush = Qt::NoBrush;
};

QPen bankPen() { return QPen(kBank, 1.5, Qt::DashLine); }
QPen encroachmentPen() { return QPen(kEncroachment, 2); }
// The n-th water surface: its own colour, dashed for the floodway profile.
QPen waterPen(std::size_t n, bool floodway) {
    return QPen(kWaterColours[n % std::size(kWaterColours)], 2, floodway ? Qt::DashLine : Qt::SolidLine);
}

// What the legend lists for a side, in the order it is drawn.
std::vector<LegendEntry> legendOf(const SectionSide& side) {
    std::vector<LegendEntry> legend;
    if (!side.ground.empty()) legend.push_back({"Ground", QPen(kGround, 2)});
    if (!side.ineffective.empty())
        legend.push_back({"Ineffective flow area", QPen(kIneffective, 1), QBrush(kIneffective, Qt::BDiagPattern)});
    for (std::size_t i = 0; i < side.waterSurfaces.size(); ++i) {
        const WaterSurface& ws = side.waterSurfaces[i];
        legend.push_back({QString("WS %1%2 %3")
                              .arg(QString::fromStdString(ws.profile), ws.floodway ? " (floodway)" : "")
                              .arg(ws.elevation, 0, 'f', 2),
                          waterPen(i, ws.floodway)});
    }
    if (side.leftBank || side.rightBank) legend.push_back({"Bank station", bankPen()});
    if (side.encroachmentLeft || side.encroachmentRight) legend.push_back({"Encroachment (floodway)", encroachmentPen()});
    if (side.leftLevee || side.rightLevee) legend.push_back({"Levee", QPen(kLevee, 1.5), QBrush(kLevee)});
    return legend;
}

// The legend's entries placed in rows from `left` to `right`, each entry its swatch and its
// text; a row holds as many entries as fit. Returns the top left corner of each entry.
std::vector<QPointF> legendLayout(const std::vector<LegendEntry>& legend, const QFontMetricsF& fm, double left,
                                  double right, double top, double rowHeight) {
    std::vector<QPointF> at;
    double x = left, y = top;
    for (const LegendEntry& e : legend) {
        const double width = 34 + fm.horizontalAdvance(e.text) + 18;
        if (x > left && x + width > right) {
            x = left;
            y += rowHeight;
        }
        at.emplace_back(x, y);
        x += width;
    }
    return at;
}

void paintSide(QPainter& p, const SectionSide& side, const QString& unit, const QRectF& panel) {
    const QFontMetricsF fm(p.font());
    // The legend stands in rows between the caption and the drawing, where it hides nothing.
    const std::vector<LegendEntry> legend = legendOf(side);
    const double rowHeight = fm.height() + 4;
    const double legendTop = panel.top() + 30;
    const std::vector<QPointF> legendAt =
        legendLayout(legend, fm, panel.left() + 80, panel.right() - 30, legendTop, rowHeight);
    const double legendBottom = legendAt.empty() ? legendTop : legendAt.back().y() + rowHeight;
    const double top = legendBottom + 6;
    const QRectF area(panel.left() + 80, top, panel.width() - 110, std::max(40.0, panel.bottom() - 56 - top));
    const double x0 = side.stationAxis.low, x1 = side.stationAxis.high;
    const double y0 = side.elevationAxis.low, y1 = side.elevationAxis.high;
    auto px = [&](double x) { return area.left() + (x - x0) / (x1 - x0) * area.width(); };
    auto py = [&](double y) { return area.bottom() - (y - y0) / (y1 - y0) * area.height(); };

    p.setPen(Qt::black);
    p.drawText(QPointF(panel.left() + 80, panel.top() + 22), QString::fromStdString(side.caption));

    // Axes, ticks and grid.
    p.setPen(QPen(QColor(225, 225, 225), 1));
    const double xs = tickStep(x1 - x0, 10), ys = tickStep(y1 - y0, 8);
    std::vector<double> xticks, yticks;
    for (double t = std::ceil(x0 / xs) * xs; t <= x1; t += xs) xticks.push_back(t);
    for (double t = std::ceil(y0 / ys) * ys; t <= y1; t += ys) yticks.push_back(t);
    for (double t : xticks) p.drawLine(QPointF(px(t), area.top()), QPointF(px(t), area.bottom()));
    for (double t : yticks) p.drawLine(QPointF(area.left(), py(t)), QPointF(area.right(), py(t)));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(area);
    for (double t : xticks) {
        const QString text = tickText(t, xs);
        p.drawLine(QPointF(px(t), area.bottom()), QPointF(px(t), area.bottom() + 5));
        p.drawText(QPointF(px(t) - fm.horizontalAdvance(text) / 2, area.bottom() + 8 + fm.ascent()), text);
    }
    for (double t : yticks) {
        const QString text = tickText(t, ys);
        p.drawLine(QPointF(area.left() - 5, py(t)), QPointF(area.left(), py(t)));
        p.drawText(QPointF(area.left() - 8 - fm.horizontalAdvance(text), py(t) + fm.ascent() / 2 - 1), text);
    }
    const QString suffix = unit.isEmpty() ? QString() : " (" + unit + ")";
    const QString xLabel = "Station" + suffix;
    p.drawText(QPointF(area.center().x() - fm.horizontalAdvance(xLabel) / 2, area.bottom() + 30 + fm.ascent()), xLabel);
    p.save();
    p.translate(panel.left() + 18, area.center().y());
    p.rotate(-90);
    const QString yLabel = "Elevation" + suffix;
    p.drawText(QPointF(-fm.horizontalAdvance(yLabel) / 2, 0), yLabel);
    p.restore();

    p.save();
    p.setClipRect(area);

    // Ground: filled below, drawn as a line.
    if (!side.ground.empty()) {
        QPolygonF line;
        for (const PlotPoint& pt : side.ground) line << QPointF(px(pt.station), py(pt.elevation));
        QPolygonF fill = line;
        fill << QPointF(line.back().x(), area.bottom() + 1) << QPointF(line.front().x(), area.bottom() + 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kGroundFill);
        p.drawPolygon(fill);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGround, 2));
        p.drawPolyline(line);
    }

    // Ineffective flow areas: hatched from the bottom of the frame to their elevation, over
    // the ground's fill.
    for (const IneffectiveArea& a : side.ineffective) {
        const QRectF r(QPointF(px(a.left), py(a.elevation)), QPointF(px(a.right), area.bottom()));
        p.fillRect(r, QBrush(kIneffective, Qt::BDiagPattern));
        p.setPen(QPen(kIneffective, 1, Qt::DashLine));
        p.drawLine(r.topLeft(), r.topRight());
    }

    // Water surfaces over their wetted stretches.
    for (std::size_t i = 0; i < side.waterSurfaces.size(); ++i) {
        const WaterSurface& ws = side.waterSurfaces[i];
        p.setPen(waterPen(i, ws.floodway));
        for (const Span& s : ws.wetted) p.drawLine(QPointF(px(s.low), py(ws.elevation)), QPointF(px(s.high), py(ws.elevation)));
    }

    // Bank stations, encroachments and levees.
    auto vertical = [&](const std::optional<double>& x, const QPen& pen, const QString& tag) {
        if (!x) return;
        p.setPen(pen);
        p.drawLine(QPointF(px(*x), area.top()), QPointF(px(*x), area.bottom()));
        p.drawText(QPointF(px(*x) + 3, area.top() + fm.ascent() + 2), tag);
    };
    vertical(side.leftBank, bankPen(), "LB");
    vertical(side.rightBank, bankPen(), "RB");
    vertical(side.encroachmentLeft, encroachmentPen(), "EL");
    vertical(side.encroachmentRight, encroachmentPen(), "ER");
    for (const auto& levee : {side.leftLevee, side.rightLevee}) {
        if (!levee) continue;
        const QPointF at(px(levee->station), py(levee->elevation));
        p.setPen(QPen(kLevee, 1.5));
        p.setBrush(kLevee);
        p.drawPolygon(QPolygonF{at, at + QPointF(-6, 10), at + QPointF(6, 10)});
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(at.x(), at.y()), QPointF(at.x(), area.bottom()));
    }
    p.restore();

    for (std::size_t i = 0; i < legend.size(); ++i) {
        const double x = legendAt[i].x(), y = legendAt[i].y() + rowHeight / 2;
        if (legend[i].brush.style() != Qt::NoBrush) p.fillRect(QRectF(x, y - 5, 22, 10), legend[i].brush);
        p.setPen(legend[i].pen);
        p.drawLine(QPointF(x, y), QPointF(x + 22, y));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 28, y + fm.ascent() / 2 - 1), legend[i].text);
    }
}

}  // namespace

int plotHeight(const LocationPlot& plot, int panelHeight) {
    const int panels = std::max<int>(1, static_cast<int>(plot.sides.size()));
    return 44 + panels * panelHeight;
}

QImage paintLocationPlot(const LocationPlot& plot, int width, int panelHeight) {
    QImage image(width, plotHeight(plot, panelHeight), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintLocationPlot(p, plot, width, panelHeight);
    p.end();
    return image;
}

void paintLocationPlot(QPainter& p, const LocationPlot& plot, int width, int panelHeight) {
    const int titleHeight = 44;
    p.save();
    p.fillRect(QRectF(0, 0, width, plotHeight(plot, panelHeight)), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    QFont titleFont = font;
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(10, 0, width - 20, titleHeight), Qt::AlignCenter, QString::fromStdString(plot.title));
    p.setFont(font);
    const QString unit = QString::fromStdString(plot.unit);
    for (std::size_t i = 0; i < plot.sides.size(); ++i)
        paintSide(p, plot.sides[i], unit,
                  QRectF(0, titleHeight + static_cast<double>(i) * panelHeight, width, panelHeight));
    p.restore();
}

std::vector<std::filesystem::path> writeFindingPlots(const app::WorkingState& state,
                                                     const std::vector<checks::CheckResult>& results,
                                                     const std::filesystem::path& directory) {
    const QString dir = QString::fromStdString(directory.string());
    if (!QDir().mkpath(dir)) throw PlotError("Cannot create the plot directory " + directory.string() + ".");
    std::vector<LocationPlot> plots;
    try {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        for (const FindingLocation& location : findingLocations(results)) {
            LocationPlot plot = locationPlot(db, state, location);
            if (!plot.sides.empty()) plots.push_back(std::move(plot));
        }
    } catch (const checkdb::DbError& e) {
        throw PlotError(std::string("Cannot read the sections to plot from the check database: ") + e.what());
    }
    std::vector<std::filesystem::path> written;
    std::set<std::string> names;
    for (const LocationPlot& plot : plots) {
        const std::string base = plotBaseName(plot.location);
        std::string name = base;
        for (int n = 2; names.count(QString::fromStdString(name).toCaseFolded().toStdString()) != 0; ++n)
            name = base + "-" + std::to_string(n);
        names.insert(QString::fromStdString(name).toCaseFolded().toStdString());
        const std::filesystem::path path = directory / (name + ".png");
        QSaveFile file(QString::fromStdString(path.string()));
        if (!file.open(QIODevice::WriteOnly) || !paintLocationPlot(plot).save(&file, "PNG") || !file.commit())
            throw PlotError("Cannot write the plot " + path.string() + ": " + file.errorString().toStdString() + ".");
        written.push_back(path);
    }
    return written;
}

}  // namespace hydrovet::plots
