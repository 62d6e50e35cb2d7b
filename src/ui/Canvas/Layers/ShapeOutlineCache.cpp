#include "ui/Canvas/Layers/ShapeOutlineCache.h"

#include "ui/Canvas/Scene/ShapePaths.h"

#include <QTransform>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace zuvo {

namespace {

// World lengths are kept to 1/1024 unit: sizes that differ by less draw alike.
double quantized(double length) { return std::round(length * 1024) / 1024; }

struct Key {
    ShapeKind kind;
    double width;
    double height;
    double radius;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const
    {
        std::size_t hash = std::hash<int>()(int(key.kind));
        for (const double value : {key.width, key.height, key.radius})
            hash = hash * 1000003u ^ std::hash<double>()(value);
        return hash;
    }
};

struct Store {
    std::mutex mutex;
    std::unordered_map<Key, ShapeOutlineCache::Outline, KeyHash> outlines; // under `mutex`
};

Store& store()
{
    static Store cache;
    return cache;
}

std::atomic<std::uint64_t> builds{0};

// Only the cloud's edge, a union of overlapping ellipses, costs more to build
// than to scale.
bool isCostly(ShapeKind kind) { return kind == ShapeKind::cloud; }

ShapeOutlineCache::Outline build(ShapeKind kind, double width, double height, double radius)
{
    builds.fetch_add(1, std::memory_order_relaxed);
    ShapeOutlineCache::Outline outline;
    outline.fill = shapePath(kind, QRectF(0, 0, width, height), radius);
    if (kind == ShapeKind::cloud)
        outline.stroke = shapeOutline(kind, outline.fill);
    return outline;
}

} // namespace

ShapeOutlineCache::Outline ShapeOutlineCache::at(ShapeKind kind, double width, double height, double radius,
                                                 double zoom)
{
    if (!isCostly(kind) || !(zoom > 0) || !std::isfinite(zoom) || zoom == 1)
        return build(kind, width, height, radius);
    const Key key{kind, quantized(width / zoom), quantized(height / zoom), quantized(radius / zoom)};
    Store& cache = store();
    Outline world;
    bool known = false;
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto found = cache.outlines.find(key); found != cache.outlines.end()) {
            world = found->second; // shared paths: a copy is a reference
            known = true;
        }
    }
    if (!known) {
        // Built outside the lock; two threads may build one geometry at once,
        // alike, and the later one's is kept.
        world = build(kind, key.width, key.height, key.radius);
        const std::lock_guard lock(cache.mutex);
        if (cache.outlines.size() >= capacity)
            cache.outlines.clear();
        cache.outlines.insert_or_assign(key, world);
    }
    const QTransform scale = QTransform::fromScale(zoom, zoom);
    Outline scaled;
    scaled.fill = scale.map(world.fill);
    if (world.stroke)
        scaled.stroke = scale.map(*world.stroke);
    return scaled;
}

std::uint64_t ShapeOutlineCache::buildCount() { return builds.load(std::memory_order_relaxed); }

} // namespace zuvo
