// Geometry of one side of a structure: the merged ground and deck/road points of `grroad`, the
// opening (points where the low chord lies above the ground), the abutments (where the low chord
// line meets the ground), the maximum low chord over the opening and the minimum top of road left
// and right of it.
//
// All stations and elevations are single precision and are computed and compared in float.
// -9999 marks a value that was not determined. These functions touch no database: the caller
// reads the points and writes back what they report.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace hydrovet::extract {

// Marker of a derived station or elevation that could not be determined.
inline constexpr float kNotDetermined = -9999.0f;
// Marker of an ineffective flow station field at a section without ineffective flow areas.
inline constexpr float kNoIneffectiveArea = -88.0f;
// Both coordinates of the intersection of two parallel lines.
inline constexpr float kParallel = -99999.0f;

// The line A*x + B*y + C = 0.
struct Line {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

struct PointXY {
    float x = 0.0f;
    float y = 0.0f;
};

// The line through (x1, y1) and (x2, y2): A = slope, B = -1, C = intercept; for two points at one
// station the vertical line A = -1, B = 0, C = that station.
Line lineThroughPoints(float x1, float y1, float x2, float y2);

// The intersection of two lines, with the signed station; kParallel for both coordinates when
// the lines are parallel.
PointXY intersectLines(const Line& first, const Line& second);

// The value at x on the line from (x1, y1) to (x2, y2); y1 when the line is flat or vertical.
float interpolateY(float x1, float x2, float y1, float y2, float x);

// One `grroad` row as read.
struct CombinedPoint {
    std::int64_t rowid = 0;
    std::optional<float> station;
    std::optional<float> elevation;  // ground
    std::optional<float> hi;         // high chord (top of road)
    std::optional<float> lo;         // low chord
    std::optional<std::int64_t> grId;
    std::optional<std::int64_t> rdId;
    std::int64_t selected = 0;
};

// Encroachment stations of one profile at the structure; `known` when both were found.
struct Encroachment {
    float left = 0.0f;
    float right = 0.0f;
    bool known = false;
};

// The lists the abutment search builds and the minimum top of road reads.
struct AbutmentLists {
    struct AllPoint {
        float station;
        std::int64_t ground;  // ground point number, 0 for none
        std::int64_t road;    // road point number, 0 for none
    };
    struct Retained {
        float station;
        float elevation;
        float hi;
        float lo;
        std::int64_t road;  // 0 for none and for the points inserted at the encroachments
    };
    struct Opening {
        float station;
        float lo;
        std::size_t retainedIndex;  // 0-based position in `retained`
    };
    std::vector<AllPoint> all;
    std::vector<Retained> retained;
    std::vector<PointXY> ground;  // retained ground points: station, elevation
    std::vector<Opening> opening;
    std::int64_t lastRoadNumber = 0;
};

struct AbutmentLocation {
    AbutmentLists lists;
    PointXY left{kNotDetermined, kNotDetermined};
    PointXY right{kNotDetermined, kNotDetermined};
    float maxLowChord = kNotDetermined;
    // Rows whose `Selected` becomes 0 (the first retained point, or a second one that repeats it).
    std::vector<std::int64_t> cleared;
};

// Walks the points of one side in the order of station, ground number and road number and
// locates the opening and the abutments. `lowLimit`/`highLimit` bound the stations considered
// (the whole structure or one opening); `groundFirst`/`groundLast` are the ends of the side's
// ground line.
AbutmentLocation locateAbutments(const std::vector<CombinedPoint>& points, const Encroachment& encroachment,
                                 float lowLimit, float highLimit, float groundFirst, float groundLast);

struct MinTopRoad {
    float left = kNotDetermined;
    float right = kNotDetermined;
};

// Minimum top of road from the left end up to station `r` and from station `l` to the right end,
// over the retained points within the station limits.
MinTopRoad computeMinTopRoad(const AbutmentLists& lists, float lowLimit, float highLimit, float l, float r);

// The overall minimum: the left one when the right one is not below it, otherwise the right one
// (so -9999 on either side gives -9999).
float overallMinTopRoad(const MinTopRoad& minima);

}  // namespace hydrovet::extract
