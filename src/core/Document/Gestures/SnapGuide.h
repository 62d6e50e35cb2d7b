#pragma once
// One alignment guide line that the canvas draws while a drag snaps: a vertical
// line of constant x or a horizontal line of constant y, spanning start..end.
namespace zuvo {

struct SnapGuide {
    enum class Axis { vertical, horizontal };

    Axis axis = Axis::vertical;
    double position = 0; // x of a vertical line, y of a horizontal one
    double start = 0;    // smaller coordinate along the line
    double end = 0;      // larger coordinate along the line

    bool operator==(const SnapGuide&) const = default;
};

} // namespace zuvo
