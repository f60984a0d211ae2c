// Values a HEC-RAS detailed report prints that a steady results file does not hold, derived from
// what it does hold (each matches what HEC-RAS printed on every row of a real report):
//   Froude # Chl     channel velocity / sqrt(g x channel hydraulic depth)
//   Center Station   the mean of the two bank stations
//   Min Ch El        the lowest ground point between the bank stations (bank stations included)
//   Left/Right Sta Eff  where the water surface meets the ground, limited by the encroachment
//                    stations, the ineffective flow areas still active at that water surface,
//                    and levees that are not overtopped.
//   Prof Delta WS    the water surface minus the first profile's, to 0.01 as HEC-RAS prints it
//                    (the floodway rules judge the surcharge at that precision: 1.0012 ft is the
//                    1.00 ft of a report, not more than an allowable 1 ft)
// The velocity head (EG - WS) is a plain difference, taken where the tables are written.
#pragma once

#include "extract/hdf/results_file.h"

#include <optional>
#include <utility>
#include <vector>

namespace hydrovet::extract::hdf {

float froudeNumber(float channelVelocity, float channelHydraulicDepth, float gravity);

float centerStation(float leftBank, float rightBank);

float profileDeltaWs(float waterSurface, float firstProfileWaterSurface);

// The lowest elevation of the ground points whose station lies between the banks; nullopt when
// no point does.
std::optional<float> minChannelElevation(const std::vector<Point>& ground, float leftBank, float rightBank);

struct EffectiveLimits {
    float waterSurface = 0.0f;
    std::optional<float> encroachmentLeft;   // absent (NaN in the file) when the profile is not encroached
    std::optional<float> encroachmentRight;
    std::vector<IneffectiveArea> ineffective;
    // Normal ineffective areas (not blocked ones): the first reaches from the left end of the
    // section to its right station, the second from its left station to the right end.
    bool normalIneffective = false;
    // Blocked obstructions: no flow below their elevation between their stations.
    std::vector<IneffectiveArea> obstructions;
    std::optional<float> leftLeveeStation, leftLeveeElevation;
    std::optional<float> rightLeveeStation, rightLeveeElevation;
};

// The left and right edges of the effective flow: the outermost stations where the water
// surface stands above the ground (the ends of the ground line extended vertically), found from
// each side after these limits:
//  - an encroachment station: no flow beyond it;
//  - a levee whose elevation the water surface does not exceed: no flow on its far side;
//  - an ineffective flow area that is active (permanent, or the water surface not above its
//    elevation) and reaches the current edge: the edge moves past its other end; repeated while
//    an area reaches the new edge;
//  - a blocked obstruction whose elevation the water surface does not exceed, likewise.
// nullopt when no ground lies below the water surface between the limits.
std::optional<std::pair<float, float>> effectiveStations(const std::vector<Point>& ground,
                                                         const EffectiveLimits& limits);

}  // namespace hydrovet::extract::hdf
