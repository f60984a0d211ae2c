// A small drawing surface shared by the plots, so that one drawing routine gives both a picture
// (QPainter on a QImage, or on a widget) and SVG text for a document: lines, polygons, circles,
// rectangles, text, clipping, and groups that carry a link and a tooltip (SVG only; a painter has
// no use for them). Coordinates are pixels with y downward. Texts are UTF-8.
//
// This header names QPainter without including Qt Gui; the painter canvas is made in
// canvas.cpp and by callers that include <QPainter> themselves.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace hydrovet::plots {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

struct Box {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

enum class Dash { Solid, Dashed, Dotted };

struct Stroke {
    Rgb colour;
    double width = 1.0;
    Dash dash = Dash::Solid;
};

struct Fill {
    Rgb colour;
    double opacity = 1.0;
    bool hatched = false;  // diagonal lines in the colour instead of a plain fill
};

enum class Anchor { Start, Middle, End };

struct TextStyle {
    double size = 13.0;  // pixels
    bool bold = false;
    Rgb colour;
    Anchor anchor = Anchor::Start;
    double rotation = 0.0;  // degrees, counter-clockwise positive as read
};

// The font of every plot: a sans-serif family the SVG names first and the painter uses.
inline constexpr const char* kPlotFontFamily = "DejaVu Sans";

// The width and ascent of a text in the plots' font (needs a QGuiApplication).
double plotTextWidth(const std::string& text, double size, bool bold = false);
double plotTextAscent(double size);

class Canvas {
public:
    virtual ~Canvas() = default;

    // The width of a text in the plots' font (needs a QGuiApplication).
    double textWidth(const std::string& text, double size, bool bold = false) const;
    // The ascent of the plots' font at `size`.
    double textAscent(double size) const;

    virtual void line(Pt a, Pt b, const Stroke& stroke) = 0;
    virtual void polyline(const std::vector<Pt>& points, const Stroke& stroke) = 0;
    virtual void polygon(const std::vector<Pt>& points, const std::optional<Fill>& fill,
                         const std::optional<Stroke>& stroke) = 0;
    virtual void rect(const Box& box, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) = 0;
    virtual void circle(Pt centre, double radius, const std::optional<Fill>& fill,
                        const std::optional<Stroke>& stroke) = 0;
    // `at` is the text's baseline point at its anchor.
    virtual void text(Pt at, const std::string& text, const TextStyle& style) = 0;
    virtual void pushClip(const Box& box) = 0;
    virtual void popClip() = 0;
    // What is drawn between begin and end links to `href` (empty: no link) and names itself with
    // `tooltip` (empty: none).
    virtual void beginGroup(const std::string& href, const std::string& tooltip) = 0;
    virtual void endGroup() = 0;
};

// Draws on a painter (antialiased); the painter's font is set per text.
std::unique_ptr<Canvas> painterCanvas(QPainter& painter);

// Collects SVG elements; document() wraps them in an <svg> of the given size with a viewBox, so
// that it scales to the width of its container. `idPrefix` keeps the ids of patterns and clip
// paths apart when several drawings stand in one document.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(double width, double height, std::string idPrefix);

    void line(Pt a, Pt b, const Stroke& stroke) override;
    void polyline(const std::vector<Pt>& points, const Stroke& stroke) override;
    void polygon(const std::vector<Pt>& points, const std::optional<Fill>& fill,
                 const std::optional<Stroke>& stroke) override;
    void rect(const Box& box, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) override;
    void circle(Pt centre, double radius, const std::optional<Fill>& fill, const std::optional<Stroke>& stroke) override;
    void text(Pt at, const std::string& text, const TextStyle& style) override;
    void pushClip(const Box& box) override;
    void popClip() override;
    void beginGroup(const std::string& href, const std::string& tooltip) override;
    void endGroup() override;

    // The whole <svg> element; `title` becomes its accessible name.
    std::string document(const std::string& title) const;

private:
    std::string fillAttributes(const std::optional<Fill>& fill);
    std::string hatchId(const Rgb& colour);

    double width_;
    double height_;
    std::string idPrefix_;
    std::string defs_;
    std::string body_;
    std::vector<std::string> hatches_;  // colours of the hatch patterns defined
    int clips_ = 0;
    std::vector<bool> groupIsLink_;
};

// Escapes &, <, >, " and ' for XML text and attributes.
std::string xmlEscaped(const std::string& text);

}  // namespace hydrovet::plots
