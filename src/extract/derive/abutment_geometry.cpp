/*
 * Locates a structure side's opening and abutments from the merged ground and road points, and
 * derives the low chord and top-of-road extremes. locateAbutments feeds each point to an
 * AbutmentWalk. The walk's add() clips points to the ground line, the station limits and the
 * encroachments, and fills the lists. Its finish() then searches for the abutments using
 * lineThroughPoints and intersectLines. computeMinTopRoad afterwards reads the lists the walk
 * returned. All state lives in the walk's AbutmentLocation, which finish() moves out, so finish()
 * comes once, after the last add().
 */
#include "extract/derive/abutment_geometry.h"

#include <algorithm>

namespace hydrovet::extract {

// For two points at different stations, A is the slope and C the intercept, so the line is y = A x
// + C; e.g. (0, 2) and (4, 10) give A = 2 and C = (2*4 - 0*10)/4 = 2.
Line lineThroughPoints(float x1, float y1, float x2, float y2) {
    Line line;
    if (x1 != x2) {
        const float dx = x2 - x1;
        line.a = (y2 - y1) / dx;
        line.b = -1.0f;
        line.c = (y1 * x2 - x1 * y2) / dx;
    } else {
        // Equal stations give -x + C = 0, that is x = x1; the two stations are equal, so their
        // mean is that station.
        line.a = -1.0f;
        line.b = 0.0f;
        line.c = (x1 + x2) / 2.0f;
    }
    return line;
}

PointXY intersectLines(const Line& first, const Line& second) {
    const float d = first.a * second.b - first.b * second.a;
    // A zero determinant means parallel or identical lines, and both coordinates become kParallel.
    if (d == 0.0f) return {kParallel, kParallel};
    // A1 x + B1 y = -C1 and A2 x + B2 y = -C2 solved by Cramer's rule.
    const float x = (first.b * second.c - second.b * first.c) / d;
    // E.g. y = x (A 1, B -1, C 0) and x = 2 (A -1, B 0, C 2) give d = -1, x = (-2 - 0)/-1 = 2 and
    // y = (0 - 2)/-1 = 2.
    const float y = (second.a * first.c - first.a * second.c) / d;
    return {x, y};
}

float interpolateY(float x1, float x2, float y1, float y2, float x) {
    // E.g. from (0, 10) to (10, 20) at x = 5 this gives 15; an x outside the two stations
    // extrapolates along the same line.
    if (y2 != y1 && x2 != x1) return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    return y1;
}

namespace {

// Inclusive range test that accepts a and b in either order, since ground segments may rise or
// fall.
bool between(float value, float a, float b) {
    return std::min(a, b) <= value && value <= std::max(a, b);
}

class AbutmentWalk {
public:
    AbutmentWalk(const Encroachment& enc, float low, float high, float groundFirst, float groundLast)
        : enc_(enc), low_(low), high_(high), groundFirst_(groundFirst), groundLast_(groundLast) {}

    // Every complete point goes into `all`, even outside the limits, so computeMinTopRoad judges
    // the side's ends from all of them; a point lacking station, ground, high or low chord is
    // dropped entirely.
    void add(const CombinedPoint& p) {
        if (!p.station || !p.elevation || !p.hi || !p.lo) return;
        const float st = *p.station;
        auto& lists = result_.lists;
        lists.all.push_back({st, p.grId.value_or(0), p.rdId.value_or(0)});
        if (p.rdId) lists.lastRoadNumber = *p.rdId;
        // Only points inside both the side's ground line and the structure or opening limits go
        // further.
        if (!(groundFirst_ <= st && st <= groundLast_ && low_ <= st && st <= high_)) return;

        if (!enc_.known) {
            retainRow(p);
            return;
        }
        // With encroachments known, the first point inside them is preceded by a point
        // interpolated at the left encroachment from the last point left of it, stored with road
        // number 0.
        if (enc_.left <= st && st <= enc_.right) {
            if (lists.retained.empty() && lastLeft_) {
                const auto& l = *lastLeft_;
                lists.retained.push_back({enc_.left, interpolateY(l.station, st, l.elevation, *p.elevation, enc_.left),
                                          interpolateY(l.station, st, l.hi, *p.hi, enc_.left),
                                          interpolateY(l.station, st, l.lo, *p.lo, enc_.left), 0});
            }
            retainRow(p);
        } else if (st < enc_.left) {
            lastLeft_ = AbutmentLists::Retained{st, *p.elevation, *p.hi, *p.lo, 0};
        } else if (st > enc_.right && !pastRight_) {
            pastRight_ = true;
            if (!lists.retained.empty()) {
                // A copy rather than a reference, because the push_back below may reallocate
                // `retained`.
                const auto l = lists.retained.back();
                lists.retained.push_back({enc_.right, interpolateY(l.station, st, l.elevation, *p.elevation, enc_.right),
                                          interpolateY(l.station, st, l.hi, *p.hi, enc_.right),
                                          interpolateY(l.station, st, l.lo, *p.lo, enc_.right), 0});
            }
        }
    }

    // Abutments are searched only with at least two retained points, an opening point and a ground
    // point; otherwise left, right and maxLowChord stay -9999.
    AbutmentLocation finish() {
        auto& lists = result_.lists;
        if (lists.retained.size() > 1 && !lists.opening.empty() && !lists.ground.empty()) {
            if (!leftSet_) result_.left = {lists.opening.front().station, lists.opening.front().lo};
            findLeft();
            findRight();
            float maxLo = kNotDetermined;
            bool any = false;
            // The first opening point seeds the maximum, so the result holds even for low chords
            // at or below -9999.
            for (const auto& o : lists.opening) {
                if (!any || o.lo > maxLo) maxLo = o.lo;
                any = true;
            }
            result_.maxLowChord = maxLo;
        }
        return std::move(result_);
    }

private:
    // The first retained point, or a second at the same station and low chord, cannot open the
    // structure: its selection is dropped and its rowid reported in `cleared`. So the first
    // opening point always has a retained point before it.
    void retainRow(const CombinedPoint& p) {
        auto& lists = result_.lists;
        const float st = *p.station;
        lists.retained.push_back({st, *p.elevation, *p.hi, *p.lo, p.rdId.value_or(0)});
        if (p.grId) lists.ground.push_back({st, *p.elevation});
        const std::size_t n = lists.retained.size();
        bool selected = p.selected == 1;
        if (n == 1 || (n == 2 && st == lists.retained[0].station && *p.lo == lists.retained[0].lo)) {
            if (selected) result_.cleared.push_back(p.rowid);
            selected = false;
        }
        if (selected) {
            lists.opening.push_back({st, *p.lo, n - 1});
            // The left abutment search starts from the retained point just before the first
            // opening point, at that point's low chord.
            if (lists.opening.size() == 1) {
                const auto& before = lists.retained[n - 2];
                result_.left = {before.station, before.lo};
                leftSet_ = true;
            }
        }
    }

    // Exact float match: an abutment is taken directly only from a ground point with exactly this
    // station and elevation.
    const PointXY* groundPointAt(float station, float elevation) const {
        for (const auto& g : result_.lists.ground)
            if (g.x == station && g.y == elevation) return &g;
        return nullptr;
    }

    // Intersects the low chord line, from the point before the opening to the first opening point,
    // with each ground segment from left to right. A hit must lie between the current left
    // abutment and the opening, within the segment's stations and within its elevations; flat
    // segments are accepted on stations alone. Each accepted hit moves the window's left end.
    void findLeft() {
        const auto& lists = result_.lists;
        const auto& first = lists.opening.front();
        if (const auto* g = groundPointAt(first.station, first.lo)) {
            result_.left = *g;
            return;
        }
        const Line chord = lineThroughPoints(result_.left.x, result_.left.y, first.station, first.lo);
        const auto& r = lists.retained;
        for (std::size_t m = 1; m < r.size(); ++m) {
            const auto& a = r[m - 1];
            const auto& b = r[m];
            const PointXY hit = intersectLines(chord, lineThroughPoints(a.station, a.elevation, b.station, b.elevation));
            const bool horizontal = a.elevation == b.elevation && a.station != b.station;
            if (result_.left.x <= hit.x && hit.x <= first.station && a.station <= hit.x && hit.x <= b.station &&
                (horizontal || between(hit.y, a.elevation, b.elevation))) {
                result_.left = hit;
                if (m > 1) break;  // an acceptance on the first segment can still be replaced
            }
        }
    }

    void findRight() {
        const auto& lists = result_.lists;
        const auto& last = lists.opening.back();
        const auto& r = lists.retained;
        // When the last opening point is the last retained point, the chord runs from a point to
        // itself, which lineThroughPoints turns into the vertical line at that station.
        const std::size_t startIndex = last.retainedIndex + 1 < r.size() ? last.retainedIndex + 1 : last.retainedIndex;
        // The search accepts stations up to the current right abutment, which starts at the
        // point after the opening, as the left search starts at the point before it.
        result_.right = {r[startIndex].station, r[startIndex].lo};
        if (const auto* g = groundPointAt(last.station, last.lo)) {
            result_.right = *g;
            return;
        }
        const Line chord = lineThroughPoints(last.station, last.lo, r[startIndex].station, r[startIndex].lo);
        // Segments are walked from the right end leftwards. Each accepted hit lowers
        // result_.right.x, so later hits must lie further left, and no elevation range is checked.
        // The unsigned loop stops after m = 1.
        for (std::size_t m = r.size() - 1; m >= 1; --m) {
            const auto& a = r[m - 1];
            const auto& b = r[m];
            const PointXY hit = intersectLines(chord, lineThroughPoints(a.station, a.elevation, b.station, b.elevation));
            if (hit.x >= last.station && hit.x <= result_.right.x && a.station <= hit.x && hit.x <= b.station)
                result_.right = hit;
        }
    }

    Encroachment enc_;
    float low_, high_, groundFirst_, groundLast_;
    AbutmentLocation result_;
    std::optional<AbutmentLists::Retained> lastLeft_;
    bool pastRight_ = false;
    bool leftSet_ = false;
};

}  // namespace

AbutmentLocation locateAbutments(const std::vector<CombinedPoint>& points, const Encroachment& encroachment,
                                 float lowLimit, float highLimit, float groundFirst, float groundLast) {
    AbutmentWalk walk(encroachment, lowLimit, highLimit, groundFirst, groundLast);
    for (const auto& p : points) walk.add(p);
    return walk.finish();
}

MinTopRoad computeMinTopRoad(const AbutmentLists& lists, float lowLimit, float highLimit, float l, float r) {
    enum class LeftEnd { RoadFirst, Together, GroundFirst };
    enum class RightEnd { RoadLast, Together, GroundLast };

    auto all = lists.all;
    // When the first two points share a station and one is ground-only and the other road-only,
    // they count as one point carrying both, making the left end Together.
    if (all.size() >= 2 && all[0].station == all[1].station &&
        ((all[0].ground == 1 && all[0].road == 0 && all[1].ground == 0 && all[1].road == 1) ||
         (all[0].ground == 0 && all[0].road == 1 && all[1].ground == 1 && all[1].road == 0))) {
        all[0].ground = 1;
        all[0].road = 1;
    }
    LeftEnd leftEnd = LeftEnd::GroundFirst;
    RightEnd rightEnd = RightEnd::GroundLast;
    if (!all.empty()) {
        const auto& f = all.front();
        // The left end is RoadFirst only for road point 1 without ground, Together for both, and
        // GroundFirst otherwise (also when `all` is empty); the right end tests for any non-zero
        // numbers.
        if (f.ground == 0 && f.road == 1) leftEnd = LeftEnd::RoadFirst;
        else if (f.ground == 1 && f.road == 1) leftEnd = LeftEnd::Together;
        const auto& b = all.back();
        if (b.ground == 0 && b.road != 0) rightEnd = RightEnd::RoadLast;
        else if (b.ground != 0 && b.road != 0) rightEnd = RightEnd::Together;
    }

    std::optional<float> leftMin;
    std::optional<float> rightMin;
    for (const auto& p : lists.retained) {
        if (!(lowLimit <= p.station && p.station <= highLimit)) continue;
        // Top of road is the higher of ground and high chord; e.g. ground 100 over high chord 98
        // gives 100.
        float top = p.elevation >= p.hi ? p.elevation : p.hi;
        // On an end that starts or finishes on ground, the first road point (number 1) or the last
        // road number seen uses its ground elevation instead.
        if (leftEnd == LeftEnd::GroundFirst && p.road == 1) top = p.elevation;
        if (rightEnd == RightEnd::GroundLast && p.road == lists.lastRoadNumber) top = p.elevation;
        // The left minimum spans stations up to `r` and the right one stations from `l`, so points
        // between l and r count for both; a side with no point gives -9999.
        if (p.station <= r && (!leftMin || top <= *leftMin)) leftMin = top;
        if (p.station >= l && (!rightMin || top <= *rightMin)) rightMin = top;
    }
    return {leftMin.value_or(kNotDetermined), rightMin.value_or(kNotDetermined)};
}

float overallMinTopRoad(const MinTopRoad& minima) {
    return minima.right >= minima.left ? minima.left : minima.right;
}

}  // namespace hydrovet::extract
