#pragma once
// The two modifier behaviours of a resize drag: keep the start size's aspect
// ratio (Shift on the canvas) and resize about the centre (Alt on the canvas).
namespace zuvo {

struct ResizeOptions {
    bool keepAspectRatio = false;
    bool fromCenter = false;

    bool operator==(const ResizeOptions&) const = default;
};

} // namespace zuvo
