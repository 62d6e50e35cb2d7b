#pragma once
// The board's paste-from-Miro model as the canvas sees it: whether pasting Miro
// content is possible now, and pasting clipboard HTML at a world point.
#include <QString>

namespace zuvo {

class MiroPasting {
public:
    virtual ~MiroPasting() = default;

    // True when images of pasted content can be downloaded into the bundle.
    virtual bool canPaste() const = 0;
    // Pastes the Miro content of `html` centred on the world point (x, y);
    // false when nothing was pasted.
    virtual bool paste(const QString& html, double x, double y) = 0;
};

} // namespace zuvo
