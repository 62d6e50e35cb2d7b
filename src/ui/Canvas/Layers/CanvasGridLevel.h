#pragma once
// One level of the canvas's background grid: the world distance between its lines
// and how strongly it shows. Two levels, a factor of 4 apart, cross-fade as the
// zoom changes so that lines on screen are never closer than 16 points.
#include <vector>

namespace zuvo {

struct CanvasGridLevel {
    double spacing = 0; // world units between neighbouring lines
    double opacity = 0; // 0 to 1

    // The fine level then the coarse one for the zoom; none for a zoom that is
    // not a positive finite number.
    static std::vector<CanvasGridLevel> levels(double zoom);

    bool operator==(const CanvasGridLevel&) const = default;
};

} // namespace zuvo
