/*
 * Draws the program's toolbar pictures and program icon with QPainter, so no image files are
 * needed. Each paint function draws at fixed coordinates in a 32 by 32 space. draw scales that
 * space to the size of each pixmap, and icon collects several sizes into one QIcon. The river
 * cross-section used by several pictures shares kGroundPoints, and its water area comes from
 * cutting that ground line at a water level. toolbarIcon chooses a paint function by picture key,
 * and programPixmap and programIcon draw the program's own picture.
 */
#include "gui/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <iterator>

namespace hydrovet::gui {

namespace {

// The unit space every paint function draws in; draw scales it to the pixmap's real size.
constexpr int kSize = 32;

const QColor kWater(64, 132, 204);
const QColor kGround(122, 92, 60);
const QColor kInk(40, 40, 48);

QPixmap draw(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size, size);
    // The pixmap is cleared to transparent, so anything left undrawn shows the toolbar's
    // background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale is size / 32: 0.5 for a 16-pixel pixmap and 1.5 for a 48-pixel one.
    p.scale(size / double(kSize), size / double(kSize));
    paint(p);
    return pixmap;
}

QIcon icon(const std::function<void(QPainter&)>& paint) {
    QIcon result;
    // Giving QIcon one pixmap per size lets it pick a sharp picture at each size instead of
    // scaling one bitmap.
    for (int size : {16, 24, 32, 48}) result.addPixmap(draw(size, paint));
    return result;
}

// The ground points of a river cross section: overbanks, banks and the channel bed.
const QPointF kGroundPoints[] = {{2, 9}, {9, 12}, {12, 22}, {20, 22}, {23, 12}, {30, 9}};

// The water of the cross section up to `waterLevel` (y grows downwards): the polygon of the
// ground points cut by the horizontal line of the water surface.
QPolygonF waterPolygon(double waterLevel) {
    // Walks every edge of the ground line, including the closing edge from the last point back to
    // the first. It keeps the points at or below the surface and adds a point wherever an edge
    // crosses it. At level 15 this gives (9.9,15), (12,22), (20,22), (22.1,15); for example, the
    // edge from (9,12) to (12,22) crosses at t = 0.3. A crossing always joins two different y
    // values, so the division is never by zero.
    QPolygonF water;
    const int count = static_cast<int>(std::size(kGroundPoints));
    for (int i = 0; i < count; ++i) {
        const QPointF a = kGroundPoints[i];
        const QPointF b = kGroundPoints[(i + 1) % count];
        const bool aWet = a.y() >= waterLevel;
        const bool bWet = b.y() >= waterLevel;
        if (aWet) water << a;
        if (aWet != bWet) {
            const double t = (waterLevel - a.y()) / (b.y() - a.y());
            water << QPointF(a.x() + t * (b.x() - a.x()), waterLevel);
        }
    }
    return water;
}

// A river cross section: the ground line with the water below a level.
void crossSection(QPainter& p, double waterLevel) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    // The water is filled first, so the ground line is drawn over its edges.
    p.drawPolygon(waterPolygon(waterLevel));
    p.setPen(QPen(kGround, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(kGroundPoints, static_cast<int>(std::size(kGroundPoints)));
}

void badge(QPainter& p, const QColor& color, const QString& text) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2, 4, 28, 24), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    // Badge text longer than two characters gets the smaller size so it fits the 28 by 24 box.
    font.setPixelSize(text.size() > 2 ? 10 : 13);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 4, 28, 24), Qt::AlignCenter, text);
}

void paintOpen(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(240, 196, 80));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(15, 11);
    back.lineTo(28, 11);
    back.lineTo(28, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 216, 120));
    QPainterPath front;
    front.moveTo(3, 26);
    front.lineTo(7, 15);
    front.lineTo(31, 15);
    front.lineTo(28, 26);
    front.closeSubpath();
    p.drawPath(front);
}

void paintExtract(QPainter& p) {
    // A document with lines flowing into a database cylinder.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 2, 13, 17));
    for (int y = 6; y <= 15; y += 3) p.drawLine(QPointF(5, y), QPointF(12, y));
    p.setBrush(QColor(120, 170, 90));
    p.drawRect(QRectF(17, 14, 13, 13));
    p.drawEllipse(QRectF(17, 24, 13, 6));
    p.drawEllipse(QRectF(17, 11, 13, 6));
    p.setPen(QPen(kWater, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9, 22), QPointF(9, 28));
    p.drawLine(QPointF(9, 28), QPointF(14, 28));
    p.drawLine(QPointF(12, 25.5), QPointF(14.5, 28));
    p.drawLine(QPointF(12, 30.5), QPointF(14.5, 28));
}

void paintFloodway(QPainter& p) {
    crossSection(p, 11);
    // Encroachment stations on either side.
    p.setPen(QPen(QColor(200, 40, 40), 2.4));
    p.drawLine(QPointF(8, 3), QPointF(8, 20));
    p.drawLine(QPointF(24, 3), QPointF(24, 20));
}

void paintStructure(QPainter& p) {
    p.fillRect(QRectF(2, 22, 28, 8), kWater);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 160));
    QPainterPath deck;
    deck.addRect(QRectF(1, 9, 30, 5));
    QPainterPath arch;
    arch.moveTo(4, 14);
    arch.lineTo(4, 30);
    arch.lineTo(8, 30);
    // The arc starts at the left end of its rectangle and sweeps through the top to the right end,
    // rising to y 18. This cuts a rounded opening out of the pier below the deck.
    arch.arcTo(QRectF(8, 18, 16, 24), 180, -180);
    arch.lineTo(28, 30);
    arch.lineTo(28, 14);
    arch.closeSubpath();
    // The deck and the pier are merged into one path, so the shape they overlap in is filled once.
    p.drawPath(deck.united(arch));
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(1, 8), QPointF(31, 8));
}

void paintProfiles(QPainter& p) {
    // Water surface profiles along the channel over a sloping bed.
    p.setPen(QPen(kGround, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 20), QPointF(30, 29));
    const QColor colors[] = {QColor(30, 90, 180), QColor(60, 140, 210), QColor(120, 180, 230)};
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(colors[k], 2, Qt::SolidLine, Qt::RoundCap));
        const double y = 4 + 5 * k;
        p.drawLine(QPointF(2, y), QPointF(30, y + 7));
    }
}

void paintReport(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(21, 2);
    page.lineTo(27, 8);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(21, 2), QPointF(21, 8));
    p.drawLine(QPointF(21, 8), QPointF(27, 8));
    p.setPen(QPen(QColor(200, 40, 40), 1.6));
    p.drawLine(QPointF(9, 11), QPointF(14, 11));
    p.setPen(QPen(QColor(110, 110, 120), 1.2));
    for (int y = 15; y <= 27; y += 3) p.drawLine(QPointF(9, y), QPointF(24, y));
}

}  // namespace

// Keys are compared exactly, case included; any other key returns a null QIcon.
QIcon toolbarIcon(const QString& pictureKey) {
    if (pictureKey == "Open Project") return icon(paintOpen);
    if (pictureKey == "Extract Data") return icon(paintExtract);
    if (pictureKey == "NT Check") return icon([](QPainter& p) { badge(p, QColor(46, 125, 50), "n"); });
    if (pictureKey == "Cross section") return icon([](QPainter& p) { crossSection(p, 15); });
    if (pictureKey == "Floodway Check") return icon(paintFloodway);
    if (pictureKey == "Structure Check") return icon(paintStructure);
    if (pictureKey == "Profile Check") return icon(paintProfiles);
    if (pictureKey == "Report") return icon(paintReport);
    return {};
}

QPixmap programPixmap(int size) {
    // Draws the cross-section with a check mark on a pale disc at the requested size; programIcon
    // calls it for 16, 32, 48 and 64 pixels.
    return draw(size, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 240, 248));
        p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
        crossSection(p, 15);
        p.setPen(QPen(QColor(46, 125, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 5), QPointF(14, 10));
        p.drawLine(QPointF(14, 10), QPointF(24, 1.5));
    });
}

QIcon programIcon() {
    QIcon result;
    for (int size : {16, 32, 48, 64}) result.addPixmap(programPixmap(size));
    return result;
}

}  // namespace hydrovet::gui
