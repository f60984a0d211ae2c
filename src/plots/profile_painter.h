// Drawing of a reach's channel profile (plots/channel_profile.h) on a Canvas: the minimum channel
// elevation, the water surfaces and energy grades, the structures (deck down to the low chord, or
// to the channel where there is none), and under the drawing a strip with one tick per finding at
// its station, coloured by its level (ticks at one station stand one above the other).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plots/canvas.h"
#include "plots/channel_profile.h"

class QImage;

namespace hydrovet::plots {

struct ProfileDrawing {
    int width = 1000;
    int height = 520;
    // The link of a finding's tick in a document ("#finding-12"); none: no links.
    std::function<std::string(int finding)> findingLink;
    std::optional<int> highlightedFinding;
    // The drawn span of stations; none: the whole reach. The desktop's zoom and pan set it.
    std::optional<Span> stations;
};

// Where a tick was drawn: its finding and its box, for choosing it with the pointer.
struct TickBox {
    int finding = 0;
    Box box;
};

struct ProfileGeometry {
    Box area;  // the drawing of the lines
    Span stations;
    std::vector<TickBox> ticks;
};

ProfileGeometry drawProfile(Canvas& canvas, const ChannelProfile& profile, const ProfileDrawing& drawing);

QImage paintProfile(const ChannelProfile& profile, int width, int height, double scale = 1.0);
std::string profileSvg(const ChannelProfile& profile, const std::string& idPrefix, int width, int height,
                       const std::function<std::string(int finding)>& findingLink);

// The finding whose tick holds the pixel, or -1.
int tickAt(const ProfileGeometry& geometry, Pt pixel);

}  // namespace hydrovet::plots
