// A canvas that records what is drawn on it, for tests that look at a drawing's geometry: the
// texts with their boxes, the polygons with their fills, the lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plots/canvas.h"

namespace hydrovet::plots::test {

// One record per text() call, holding the baseline point and style as passed, plus a box derived
// from the canvas's own text measures.
struct DrawnText {
    Pt at;
    std::string text;
    TextStyle style;
    Box box;  // where it stands (unrotated texts)
};

// Keeps the points and the fill only; the stroke passed to polygon() is dropped, so tests can tell
// polygons apart by fill alone.
struct DrawnPolygon {
    std::vector<Pt> points;
    std::optional<Fill> fill;
};

// Each drawing call appends to a public vector in call order, so tests may rely on order, such as
// the first polyline or the first text. Clips and group ends are ignored and circles are only
// counted.
class RecordingCanvas : public Canvas {
public:
    void line(Pt a, Pt b, const Stroke& s) override { lines.push_back({a, b, s}); }
    void polyline(const std::vector<Pt>& points, const Stroke&) override { polylines.push_back(points); }
    void polygon(const std::vector<Pt>& points, const std::optional<Fill>& fill, const std::optional<Stroke>&) override {
        polygons.push_back({points, fill});
    }
    void rect(const Box& box, const std::optional<Fill>& fill, const std::optional<Stroke>&) override {
        rects.push_back({box, fill});
    }
    void circle(Pt, double, const std::optional<Fill>&, const std::optional<Stroke>&) override { ++circles; }
    void text(Pt at, const std::string& text, const TextStyle& style) override {
        const double width = textWidth(text, style.size, style.bold);
        // The anchor picks the left edge: at.x 100 with width 40 gives 100 - 20 = 80 for Middle,
        // 100 - 40 = 60 for End, and 100 otherwise.
        const double left = style.anchor == Anchor::Middle ? at.x - width / 2 : style.anchor == Anchor::End ? at.x - width : at.x;
        const double ascent = textAscent(style.size);
        // The box spans from at.y - ascent down to the baseline at.y, so descenders lie outside
        // it.
        texts.push_back({at, text, style, Box{left, at.y - ascent, width, ascent}});
    }
    // Clips are not applied, so recorded geometry includes whatever a real canvas would cut away.
    void pushClip(const Box&) override {}
    void popClip() override {}
    void beginGroup(const std::string& href, const std::string& tooltip) override {
        groups.push_back({href, tooltip});
    }
    void endGroup() override {}

    struct Line {
        Pt a;
        Pt b;
        Stroke stroke;
    };
    struct Rect {
        Box box;
        std::optional<Fill> fill;
    };
    std::vector<Line> lines;
    std::vector<std::vector<Pt>> polylines;
    std::vector<DrawnPolygon> polygons;
    std::vector<Rect> rects;
    std::vector<DrawnText> texts;
    std::vector<std::pair<std::string, std::string>> groups;
    int circles = 0;
};

// The comparisons are strict, so when one box's right() equals the other's left, the boxes do not
// meet.
inline bool meet(const Box& a, const Box& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

}  // namespace hydrovet::plots::test
