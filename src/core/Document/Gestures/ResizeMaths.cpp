#include "core/Document/Gestures/ResizeMaths.h"

#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// The side a handle asks for along one axis, before the minimum and the aspect
// ratio: the distance from the fixed side (or twice that from the centre) to the
// pointer, measured towards the handle; an axis the handle does not drive keeps
// its start length.
double candidateSide(int direction, double local, double startSide, bool fromCenter)
{
    if (direction == 0)
        return startSide;
    if (fromCenter)
        return 2 * direction * local;
    const double fixed = -direction * startSide / 2;
    return direction * (local - fixed);
}

bool isFinite(const ResizeResult& r)
{
    return r.center.isFinite() && std::isfinite(r.size.width) && std::isfinite(r.size.height);
}

} // namespace

Point resizeHandlePosition(const ItemLayout& layout, ResizeHandle handle)
{
    const ResizeDirection d = resizeDirection(handle);
    const Point offset{d.rx * layout.size.width / 2, d.ry * layout.size.height / 2};
    return layout.center + rotated(offset, layout.rotation);
}

ResizeResult resizeRotated(const ItemLayout& start, ResizeHandle handle, ResizeOptions options, Point pointer,
                           double minimumSide)
{
    const Point c = start.center;
    const double w = start.size.width;
    const double h = start.size.height;
    const ResizeDirection dir = resizeDirection(handle);
    const RotationTerms r = rotationTerms(start.rotation);

    // The pointer in the box's own frame: turned back by the rotation.
    const Point d = pointer - c;
    const Point local{d.x * r.cos + d.y * r.sin, -d.x * r.sin + d.y * r.cos};

    double width = std::max(candidateSide(dir.rx, local.x, w, options.fromCenter), minimumSide);
    double height = std::max(candidateSide(dir.ry, local.y, h, options.fromCenter), minimumSide);

    if (options.keepAspectRatio && w > 0 && h > 0) {
        const double fx = width / w;
        const double fy = height / h;
        const double f = isCornerHandle(handle) ? std::max(fx, fy) : (dir.rx != 0 ? fx : fy);
        width = std::max(w * f, minimumSide);
        height = std::max(h * f, minimumSide);
    }

    ResizeResult result{c, {width, height}};
    if (!options.fromCenter) {
        // The fixed side or corner stays put; the centre moves half the growth.
        const Point shift{dir.rx * (width - w) / 2, dir.ry * (height - h) / 2};
        result.center = c + rotated(shift, r);
    }
    if (!isFinite(result))
        return {start.center, start.size};
    return result;
}

} // namespace zuvo
