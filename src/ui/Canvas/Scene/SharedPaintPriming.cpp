#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include "ui/Canvas/Scene/CanvasLayer.h"

#include <QPainterPath>
#include <QtGui/private/qvectorpath_p.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace zuvo {

namespace {

// A path holds nothing but the pointer to its shared data, where the parts
// built on first use live: that address tells copies of one path apart from
// other paths.
static_assert(sizeof(QPainterPath) == sizeof(void*));

std::uintptr_t sharedData(const QPainterPath& path)
{
    std::uintptr_t data = 0;
    std::memcpy(&data, &path, sizeof data);
    return data;
}

std::mutex& pathLock(const QPainterPath& path)
{
    static std::array<std::mutex, 64> locks;
    return locks[(sharedData(path) / 64) % locks.size()];
}

std::mutex preparing; // what layers prepare of their own

} // namespace

void SharedPaintPriming::prime(const CanvasLayer& layer)
{
    if (layer.hidden || layer.opacity <= 0)
        return; // not painted, nor its children
    layer.primeSharedParts(*this);
    for (const auto& sub : layer.children())
        prime(*sub);
}

void SharedPaintPriming::path(const QPainterPath& path)
{
    if (path.isEmpty())
        return; // never filled nor stroked
    const std::lock_guard lock(pathLock(path));
    (void)path.boundingRect();
    (void)path.controlPointRect();
    (void)qtVectorPathForPath(path).controlPointRect();
}

void SharedPaintPriming::prepare(const std::function<void()>& preparing)
{
    const std::lock_guard lock(zuvo::preparing);
    preparing();
}

bool SharedPaintPriming::shareData(const QPainterPath& a, const QPainterPath& b)
{
    return sharedData(a) == sharedData(b);
}

void primeForSharedPainting(const CanvasLayer& layer)
{
    SharedPaintPriming priming;
    priming.prime(layer);
}

} // namespace zuvo
