#include "ui/Canvas/Layers/SharedPaintPriming.h"

#include "ui/Canvas/Kanban/KanbanContentLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Text/TextLayer.h"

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

std::mutex preparing; // text and kanban layers

void primePath(const QPainterPath& path)
{
    if (path.isEmpty())
        return; // never filled nor stroked
    const std::lock_guard lock(pathLock(path));
    (void)path.boundingRect();
    (void)path.controlPointRect();
    (void)qtVectorPathForPath(path).controlPointRect();
}

} // namespace

void primeForSharedPainting(const CanvasLayer& layer)
{
    if (layer.hidden || layer.opacity <= 0)
        return; // not painted, nor its sublayers
    if (layer.shadowPath)
        primePath(*layer.shadowPath);
    if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) {
        primePath(shape->path);
        if (shape->strokePath)
            primePath(*shape->strokePath);
    } else if (const auto* text = dynamic_cast<const TextLayer*>(&layer)) {
        const std::lock_guard lock(preparing);
        text->layOut();
    } else if (const auto* kanban = dynamic_cast<const KanbanContentLayer*>(&layer)) {
        const std::lock_guard lock(preparing);
        kanban->prepare();
    }
    for (const auto& sub : layer.sublayers())
        primeForSharedPainting(*sub);
}

} // namespace zuvo
