/*
 * Computes the report values that the results file lacks: the channel Froude number, the center
 * station, the water-surface rise rounded to 0.01, the lowest channel ground and the two effective
 * flow edges. The edges come from three helpers in the unnamed namespace. firstWetFrom and
 * lastWetUpTo scan the ground polyline from either side for ground below the water surface,
 * interpolating inside a segment. effectiveStations alternates those two scans with moving its
 * left and right limits past levees, active ineffective areas and obstructions, and it stops when
 * neither edge moves.
 */
#include "extract/hdf/derivations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hydrovet::extract::hdf {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Stations closer than this count as one (ineffective area ends on an edge).
constexpr double kStationTolerance = 1e-3;

// Linear interpolation of the value at station x along segment a–b; a vertical segment yields b's
// value. Example: a=(0,10), b=(10,20), x=4 gives 10 + 0.4 × 10 = 14.
double interpolate(const Point& a, const Point& b, double x)
{
    if (b.station == a.station)
        return b.value;
    return a.value + (x - a.station) / (static_cast<double>(b.station) - a.station) * (static_cast<double>(b.value) - a.value);
}

// Where a segment running from a dry point to a wet one meets the water surface.
double crossing(const Point& a, const Point& b, double ws)
{
    // A vertical or flat segment yields b's station. Example: a=(0,12), b=(10,8), ws=10 gives 0 +
    // (10−12)/(8−12) × 10 = 5.
    if (b.station == a.station || b.value == a.value)
        return b.station;
    return a.station + (ws - a.value) / (static_cast<double>(b.value) - a.value) * (static_cast<double>(b.station) - a.station);
}

// The smallest station at or after `from` where the ground lies below the water surface.
std::optional<double> firstWetFrom(const std::vector<Point>& g, double ws, double from)
{
    if (g.empty())
        return std::nullopt;
    // A front point that is already wet answers directly, which also covers a one-point ground
    // line, where the loop never runs.
    if (from <= g.front().station && g.front().value < ws)
        return g.front().station;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        const Point& a = g[i];
        const Point& b = g[i + 1];
        if (b.station < from)
            continue;
        // The scan starts at `from` when it falls inside the segment, otherwise at a; the ground
        // there is interpolated. Example: ground (0,12),(10,8), ws=10, from=−∞: zs=12 is dry, b is
        // wet, so the result is the crossing at 5.
        const double xs = std::max<double>(a.station, from);
        const double zs = xs <= a.station ? a.value : interpolate(a, b, xs);
        if (zs < ws)
            return xs;
        if (b.value < ws)
            return std::max(xs, crossing(a, b, ws));
    }
    return std::nullopt;
}

// The largest station at or before `to` where the ground lies below the water surface.
std::optional<double> lastWetUpTo(const std::vector<Point>& g, double ws, double to)
{
    if (g.empty())
        return std::nullopt;
    if (to >= g.back().station && g.back().value < ws)
        return g.back().station;
    // Mirror of firstWetFrom, walking the segments from the right end. The crossing is taken from
    // the dry b side toward a.
    for (std::size_t i = g.size() - 1; i > 0; --i) {
        const Point& b = g[i];
        const Point& a = g[i - 1];
        if (a.station > to)
            continue;
        const double xs = std::min<double>(b.station, to);
        const double zs = xs >= b.station ? b.value : interpolate(a, b, xs);
        if (zs < ws)
            return xs;
        if (a.value < ws)
            return std::min(xs, crossing(b, a, ws));
    }
    return std::nullopt;
}

// Permanent areas are always active. The others are active while the water surface is not above
// their elevation.
bool active(const IneffectiveArea& area, float ws)
{
    return area.permanent || ws <= area.elevation;
}

}  // namespace

float froudeNumber(float channelVelocity, float channelHydraulicDepth, float gravity)
{
    // Zero, negative or NaN depth or gravity (the negated comparisons also catch NaN) and a
    // non-finite velocity give 0 instead of a division by zero or NaN.
    if (!(channelHydraulicDepth > 0.0f) || !(gravity > 0.0f) || !std::isfinite(channelVelocity))
        return 0.0f;
    // Example: V=5, D=2.5, g=9.81 gives 5/√24.525 ≈ 1.01.
    return static_cast<float>(channelVelocity / std::sqrt(static_cast<double>(gravity) * channelHydraulicDepth));
}

float centerStation(float leftBank, float rightBank)
{
    return static_cast<float>((static_cast<double>(leftBank) + rightBank) / 2.0);
}

float profileDeltaWs(float waterSurface, float firstProfileWaterSurface)
{
    const double difference = static_cast<double>(waterSurface) - firstProfileWaterSurface;
    // Example: 1.0012 becomes 100.12, which rounds to 100 and gives 1.00.
    return static_cast<float>(std::round(difference * 100.0) / 100.0);
}

std::optional<float> minChannelElevation(const std::vector<Point>& ground, float leftBank, float rightBank)
{
    std::optional<float> lowest;
    // Bank stations are inclusive. Ground with no point between them leaves nullopt.
    for (const Point& p : ground)
        if (p.station >= leftBank && p.station <= rightBank && (!lowest || p.value < *lowest))
            lowest = p.value;
    return lowest;
}

std::optional<std::pair<float, float>> effectiveStations(const std::vector<Point>& ground,
                                                         const EffectiveLimits& limits)
{
    const double ws = limits.waterSurface;
    double left = -kInfinity;
    double right = kInfinity;
    if (limits.encroachmentLeft)
        left = *limits.encroachmentLeft;
    if (limits.encroachmentRight)
        right = *limits.encroachmentRight;
    // A levee narrows its side only while it is not overtopped. The max and min never move a limit
    // outward past an encroachment.
    if (limits.leftLeveeStation && limits.leftLeveeElevation && ws <= *limits.leftLeveeElevation)
        left = std::max<double>(left, *limits.leftLeveeStation);
    if (limits.rightLeveeStation && limits.rightLeveeElevation && ws <= *limits.rightLeveeElevation)
        right = std::min<double>(right, *limits.rightLeveeStation);

    // The areas that limit the edges at this water surface, normal areas reaching the ends.
    std::vector<IneffectiveArea> areas;
    for (std::size_t k = 0; k < limits.ineffective.size(); ++k) {
        IneffectiveArea area = limits.ineffective[k];
        if (!active(area, limits.waterSurface))
            continue;
        // Only a pair of normal areas is stretched to the section ends. The index k is the
        // position in the full list, so an inactive first area does not shift which end the second
        // one takes.
        if (limits.normalIneffective && limits.ineffective.size() == 2) {
            if (k == 0)
                area.left = -std::numeric_limits<float>::infinity();
            else
                area.right = std::numeric_limits<float>::infinity();
        }
        areas.push_back(area);
    }
    // Obstructions use only their elevation; their permanent flag is not read.
    for (const IneffectiveArea& obstruction : limits.obstructions)
        if (limits.waterSurface <= obstruction.elevation)
            areas.push_back(obstruction);

    // Each pass moves an edge past at least one area, so there are at most as many passes as areas.
    for (std::size_t pass = 0; pass <= areas.size(); ++pass) {
        const auto first = firstWetFrom(ground, ws, left);
        const auto last = lastWetUpTo(ground, ws, right);
        // No wet ground inside the limits, or edges that have crossed, means there is no effective
        // flow.
        if (!first || !last || *first > *last)
            return std::nullopt;
        bool moved = false;
        for (const IneffectiveArea& area : areas) {
            // An area that covers the current left edge (its left end at or before it, its right
            // end beyond it) moves the left limit to its right end. Example: first=100 and area
            // [50,150] give left=150, and the next pass rescans from 150. The `area.right > left`
            // test stops an area already passed from moving the limit back.
            if (area.left <= *first + kStationTolerance && area.right > *first + kStationTolerance
                && area.right > left) {
                left = area.right;
                moved = true;
            }
            if (area.right >= *last - kStationTolerance && area.left < *last - kStationTolerance
                && area.left < right) {
                right = area.left;
                moved = true;
            }
        }
        // No area moved an edge, so both wet edges are final and are narrowed to float.
        if (!moved)
            return std::make_pair(static_cast<float>(*first), static_cast<float>(*last));
    }
    // Edges still moving after every pass yield nullopt.
    return std::nullopt;
}

}  // namespace hydrovet::extract::hdf
