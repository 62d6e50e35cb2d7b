#pragma once
// The small progress bar in the middle of an image placeholder while its picture
// downloads: a rounded translucent track (this layer) holding an accent-coloured
// fill that grows to the right with the progress.
#include "ui/Canvas/Scene/CanvasLayer.h"

#include <memory>

namespace zuvo {

class DownloadProgressLayer : public CanvasLayer {
public:
    DownloadProgressLayer();

    // The filled part of the bar; its anchor is its top-left corner.
    std::shared_ptr<CanvasLayer> fill;

    // Sizes and centres the bar in a container of width × height view points and
    // fills the fraction `progress` (clamped to 0...1; not a number shows empty).
    void update(double progress, double width, double height);
};

} // namespace zuvo
