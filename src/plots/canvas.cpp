/*
 * Implements the two `Canvas` back ends. `PainterCanvas` turns each primitive straight into
 * `QPainter` calls. `SvgCanvas` appends SVG markup to `body_` and collects hatch patterns and clip
 * paths in `defs_`, which `document()` wraps into one `<svg>`. Both measure and draw text with the
 * font from `plotFont`, so the layout a plot computes fits either output. Clips and groups must
 * nest: each `pushClip` needs its `popClip`, and each `beginGroup` its `endGroup`.
 */
#include "plots/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

namespace hydrovet::plots {

namespace {

// The pixel size is rounded and kept at least 1, e.g. 12.6 gives 13 and 0.4 gives 1, so
// `plotTextWidth` measures exactly the font that `text()` draws.
QFont plotFont(double size, bool bold) {
    QFont font(kPlotFontFamily);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(bold);
    return font;
}

QColor qcolour(const Rgb& c, double opacity = 1.0) {
    QColor colour(c.r, c.g, c.b);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QPen qpen(const Stroke& s) {
    QPen pen(qcolour(s.colour), s.width);
    // Any dash other than `Dashed` or `Dotted` draws solid.
    pen.setStyle(s.dash == Dash::Dashed ? Qt::DashLine : s.dash == Dash::Dotted ? Qt::DotLine : Qt::SolidLine);
    // Flat caps end a line at its endpoints, as SVG's default butt caps do; round joins match the
    // SVG polyline's `stroke-linejoin`.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QBrush qbrush(const std::optional<Fill>& fill) {
    if (!fill) return Qt::NoBrush;
    // A hatched fill becomes a diagonal-line pattern brush in the fill colour and opacity.
    return QBrush(qcolour(fill->colour, fill->opacity), fill->hatched ? Qt::BDiagPattern : Qt::SolidPattern);
}

class PainterCanvas : public Canvas {
public:
    // The painter is held by reference, not owned, so it must outlive the canvas; antialiasing
    // stays switched on in the painter afterwards.
    explicit PainterCanvas(QPainter& p) : p_(p) { p_.setRenderHint(QPainter::Antialiasing); }

    void line(Pt a, Pt b, const Stroke& stroke) override {
        p_.setPen(qpen(stroke));
        p_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    void polyline(const std::vector<Pt>& points, const Stroke& stroke) override {
        p_.setPen(qpen(stroke));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(polygonOf(points));
    }
    void polygon(const std::vector<Pt>& points, const std::optional<Fill>& fill,
                 const std::optional<Stroke>& stroke) override {
        // With no stroke the pen is `NoPen`, so only the fill is drawn.
        p_.setPen(stroke ? qpen(*stroke) : QPen(Qt::NoPen));
        p_.setBrush(qbrush(fill));
        p_.drawPolygon(polygonOf(points));
        // The brush is cleared after each filled shape so that later polylines and shapes don't
        // inherit the fill.
        p_.setBrush(Qt::NoBrush);
    }
    void rect(const Box& box, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) override {
        p_.setPen(stroke ? qpen(*stroke) : QPen(Qt::NoPen));
        p_.setBrush(qbrush(fill));
        p_.drawRect(QRectF(box.left, box.top, box.width, box.height));
        p_.setBrush(Qt::NoBrush);
    }
    void circle(Pt centre, double radius, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) override {
        p_.setPen(stroke ? qpen(*stroke) : QPen(Qt::NoPen));
        p_.setBrush(qbrush(fill));
        p_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
        p_.setBrush(Qt::NoBrush);
    }
    void text(Pt at, const std::string& text, const TextStyle& style) override {
        const QString s = QString::fromStdString(text);
        const QFont font = plotFont(style.size, style.bold);
        p_.setFont(font);
        p_.setPen(qcolour(style.colour));
        const double width = QFontMetricsF(font).horizontalAdvance(s);
        // The anchor shifts the start left along the text; e.g. a width of 40 with `Middle` gives
        // dx = -20, with `End` -40.
        const double dx = style.anchor == Anchor::Middle ? -width / 2 : style.anchor == Anchor::End ? -width : 0.0;
        if (style.rotation == 0.0) {
            p_.drawText(QPointF(at.x + dx, at.y), s);
            return;
        }
        // `save`/`restore` keep the translation and rotation from leaking into later drawing. The
        // angle is negated because Qt rotates clockwise with y downward, while the style counts
        // counter-clockwise. dx is applied in the rotated frame, so the anchor lies along the
        // text's own direction.
        p_.save();
        p_.translate(at.x, at.y);
        p_.rotate(-style.rotation);
        p_.drawText(QPointF(dx, 0), s);
        p_.restore();
    }
    void pushClip(const Box& box) override {
        // `popClip`'s `restore` undoes this `save`, together with any pen, brush or font set
        // since. Intersecting makes nested clips only narrow the drawable area.
        p_.save();
        p_.setClipRect(QRectF(box.left, box.top, box.width, box.height), Qt::IntersectClip);
    }
    void popClip() override { p_.restore(); }
    // Links and tooltips have no meaning on a painter, so groups draw nothing.
    void beginGroup(const std::string&, const std::string&) override {}
    void endGroup() override {}

private:
    static QPolygonF polygonOf(const std::vector<Pt>& points) {
        QPolygonF polygon;
        for (const Pt& p : points) polygon << QPointF(p.x, p.y);
        return polygon;
    }

    QPainter& p_;
};

// A coordinate with at most two decimals and no trailing zeros.
std::string num(double v) {
    // Non-finite values print as 0.
    if (!std::isfinite(v)) v = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Small negatives round to "-0.00" and strip to "-0", which is written as "0".
    if (s == "-0") s = "0";
    return s;
}

std::string colourText(const Rgb& c) {
    char buffer[16];
    // Each channel is masked to its low byte so it prints as exactly two hex digits and "#rrggbb"
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
    return buffer;
}

std::string strokeAttributes(const std::optional<Stroke>& stroke) {
    if (!stroke) return " stroke=\"none\"";
    std::string a = " stroke=\"" + colourText(stroke->colour) + "\" stroke-width=\"" + num(stroke->width) + "\"";
    // Dash lengths scale with the stroke width: width 2 dashed gives "8 4", dotted gives "2 4".
    if (stroke->dash == Dash::Dashed)
        a += " stroke-dasharray=\"" + num(4 * stroke->width) + " " + num(2 * stroke->width) + "\"";
    else if (stroke->dash == Dash::Dotted)
        a += " stroke-dasharray=\"" + num(stroke->width) + " " + num(2 * stroke->width) + "\"";
    return a;
}

std::string pointsText(const std::vector<Pt>& points) {
    std::string s;
    // Produces "x,y x,y …" with single spaces, as the SVG `points` attribute takes it.
    for (std::size_t i = 0; i < points.size(); ++i) s += (i == 0 ? "" : " ") + num(points[i].x) + "," + num(points[i].y);
    return s;
}

}  // namespace

double plotTextWidth(const std::string& text, double size, bool bold) {
    return QFontMetricsF(plotFont(size, bold)).horizontalAdvance(QString::fromStdString(text));
}

// Ascent is always measured in the regular, not bold, weight.
double plotTextAscent(double size) { return QFontMetricsF(plotFont(size, false)).ascent(); }

// Both back ends measure through Qt, so the SVG canvas sizes text the same way the painter does.
double Canvas::textWidth(const std::string& text, double size, bool bold) const { return plotTextWidth(text, size, bold); }

double Canvas::textAscent(double size) const { return plotTextAscent(size); }

// The returned canvas keeps a reference to `painter`; the caller owns the canvas.
std::unique_ptr<Canvas> painterCanvas(QPainter& painter) { return std::make_unique<PainterCanvas>(painter); }

// Works byte by byte, so multi-byte UTF-8 sequences pass through unchanged.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

SvgCanvas::SvgCanvas(double width, double height, std::string idPrefix)
    : width_(width), height_(height), idPrefix_(std::move(idPrefix)) {}

// Looks up the colour among the patterns already defined and reuses its id. A new colour appends
// an 8×8 user-space pattern to `defs_`, numbered by its index: red, blue, red gives hatch0,
// hatch1, hatch0. User-space units keep the line spacing the same whatever the shape's size.
std::string SvgCanvas::hatchId(const Rgb& colour) {
    const std::string c = colourText(colour);
    for (std::size_t i = 0; i < hatches_.size(); ++i)
        if (hatches_[i] == c) return idPrefix_ + "-hatch" + std::to_string(i);
    const std::string id = idPrefix_ + "-hatch" + std::to_string(hatches_.size());
    hatches_.push_back(c);
    defs_ += "<pattern id=\"" + id +
             "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><path d=\"M-2,2 l4,-4 M0,8 l8,-8 M6,10 l4,-4\" "
             "stroke=\"" +
             c + "\" stroke-width=\"1\"/></pattern>";
    return id;
}

std::string SvgCanvas::fillAttributes(const std::optional<Fill>& fill) {
    if (!fill) return " fill=\"none\"";
    if (fill->hatched) return " fill=\"url(#" + hatchId(fill->colour) + ")\"";
    std::string a = " fill=\"" + colourText(fill->colour) + "\"";
    // `fill-opacity` is written only below 1, e.g. 0.35 gives "0.35"; opaque fills omit it.
    if (fill->opacity < 1.0) a += " fill-opacity=\"" + num(fill->opacity) + "\"";
    return a;
}

void SvgCanvas::line(Pt a, Pt b, const Stroke& stroke) {
    body_ += "<line x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) + "\" y2=\"" + num(b.y) + "\"" +
             strokeAttributes(stroke) + "/>";
}

void SvgCanvas::polyline(const std::vector<Pt>& points, const Stroke& stroke) {
    // `fill="none"` is needed because SVG fills a polyline black by default.
    body_ += "<polyline points=\"" + pointsText(points) + "\" fill=\"none\"" + strokeAttributes(stroke) +
             " stroke-linejoin=\"round\"/>";
}

void SvgCanvas::polygon(const std::vector<Pt>& points, const std::optional<Fill>& fill,
                        const std::optional<Stroke>& stroke) {
    body_ += "<polygon points=\"" + pointsText(points) + "\"" + fillAttributes(fill) + strokeAttributes(stroke) + "/>";
}

void SvgCanvas::rect(const Box& box, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) {
    body_ += "<rect x=\"" + num(box.left) + "\" y=\"" + num(box.top) + "\" width=\"" + num(box.width) + "\" height=\"" +
             num(box.height) + "\"" + fillAttributes(fill) + strokeAttributes(stroke) + "/>";
}

void SvgCanvas::circle(Pt centre, double radius, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) {
    body_ += "<circle cx=\"" + num(centre.x) + "\" cy=\"" + num(centre.y) + "\" r=\"" + num(radius) + "\"" +
             fillAttributes(fill) + strokeAttributes(stroke) + "/>";
}

void SvgCanvas::text(Pt at, const std::string& text, const TextStyle& style) {
    std::string a = "<text x=\"" + num(at.x) + "\" y=\"" + num(at.y) + "\" font-size=\"" + num(style.size) + "\"";
    if (style.bold) a += " font-weight=\"bold\"";
    // Black text omits `fill`, since SVG fills text black by default; any non-zero channel writes
    // the colour.
    if (style.colour.r != 0 || style.colour.g != 0 || style.colour.b != 0) a += " fill=\"" + colourText(style.colour) + "\"";
    if (style.anchor == Anchor::Middle) a += " text-anchor=\"middle\"";
    if (style.anchor == Anchor::End) a += " text-anchor=\"end\"";
    // The rotation turns around the anchor point and is negated for the same reason as on the
    // painter: 90 gives `rotate(-90 x y)`, so the text reads upward.
    if (style.rotation != 0.0)
        a += " transform=\"rotate(" + num(-style.rotation) + " " + num(at.x) + " " + num(at.y) + ")\"";
    body_ += a + ">" + xmlEscaped(text) + "</text>";
}

void SvgCanvas::pushClip(const Box& box) {
    // Every clip gets a fresh id from the counter, even for a box already used.
    const std::string id = idPrefix_ + "-clip" + std::to_string(clips_++);
    defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + num(box.left) + "\" y=\"" + num(box.top) + "\" width=\"" +
             num(box.width) + "\" height=\"" + num(box.height) + "\"/></clipPath>";
    // This `<g>` stays open until `popClip` closes it, so clip and group calls must nest properly.
    body_ += "<g clip-path=\"url(#" + id + ")\">";
}

void SvgCanvas::popClip() { body_ += "</g>"; }

void SvgCanvas::beginGroup(const std::string& href, const std::string& tooltip) {
    // The stack records whether each open group is a link, so that `endGroup` closes it with the
    // matching tag.
    groupIsLink_.push_back(!href.empty());
    body_ += href.empty() ? "<g>" : "<a href=\"" + xmlEscaped(href) + "\">";
    if (!tooltip.empty()) body_ += "<title>" + xmlEscaped(tooltip) + "</title>";
}

void SvgCanvas::endGroup() {
    // An `endGroup` with no open group is ignored.
    if (groupIsLink_.empty()) return;
    body_ += groupIsLink_.back() ? "</a>" : "</g>";
    groupIsLink_.pop_back();
}

// `<defs>` appears only when patterns or clips exist. A white rectangle is painted under the body.
// The title is escaped both for `aria-label` and for `<title>`. Unclosed clips or groups are not
// closed here.
std::string SvgCanvas::document(const std::string& title) const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(width_) + " " + num(height_) +
           "\" width=\"" + num(width_) + "\" height=\"" + num(height_) + "\" role=\"img\" aria-label=\"" +
           xmlEscaped(title) + "\" font-family=\"" + std::string(kPlotFontFamily) +
           ", Verdana, Arial, sans-serif\"><title>" + xmlEscaped(title) + "</title>" +
           (defs_.empty() ? std::string() : "<defs>" + defs_ + "</defs>") + "<rect width=\"100%\" height=\"100%\" "
           "fill=\"#ffffff\"/>" + body_ + "</svg>";
}

}  // namespace hydrovet::plots
