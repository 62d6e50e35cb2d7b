#include "ui/Canvas/Layers/ShapeOutlineCache.h"

#include "ui/Canvas/ShapePaths.h"

#include <QTransform>

#include <cmath>
#include <functional>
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

std::unordered_map<Key, ShapeOutlineCache::Outline, KeyHash>& outlines()
{
    static std::unordered_map<Key, ShapeOutlineCache::Outline, KeyHash> cache;
    return cache;
}

std::uint64_t builds = 0;

ShapeOutlineCache::Outline build(ShapeKind kind, double width, double height, double radius)
{
    ++builds;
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
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom == 1)
        return build(kind, width, height, radius);
    const Key key{kind, quantized(width / zoom), quantized(height / zoom), quantized(radius / zoom)};
    auto& cache = outlines();
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= capacity)
            cache.clear();
        found = cache.emplace(key, build(kind, key.width, key.height, key.radius)).first;
    }
    const QTransform scale = QTransform::fromScale(zoom, zoom);
    Outline scaled;
    scaled.fill = scale.map(found->second.fill);
    if (found->second.stroke)
        scaled.stroke = scale.map(*found->second.stroke);
    return scaled;
}

std::uint64_t ShapeOutlineCache::buildCount() { return builds; }

} // namespace zuvo
