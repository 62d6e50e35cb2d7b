#pragma once
// The body outlines of item layers by their geometry in world units: built
// once per shape kind, size and corner radius and scaled to each zoom, so
// that a zoom step scales paths instead of building them again (the cloud's
// stroked edge, a union of nine ellipses, is costly to build). Shared by
// every item layer; main thread only.
#include "core/Model/Style/StyleEnums.h"

#include <QPainterPath>

#include <cstdint>
#include <optional>

namespace zuvo {

struct ShapeOutlineCache {
    ShapeOutlineCache() = delete;

    struct Outline {
        QPainterPath fill;
        std::optional<QPainterPath> stroke; // the cloud's edge; none where the fill's edge is stroked
    };

    // At most this many geometries are kept; past it the cache starts afresh.
    static constexpr std::size_t capacity = 16384;

    // The outline of `kind` over (0, 0, width, height) view points with the
    // corner radius, at `zoom` view points per world unit.
    static Outline at(ShapeKind kind, double width, double height, double radius, double zoom);
    // Outlines built (not scaled from the cache) so far.
    static std::uint64_t buildCount();
};

} // namespace zuvo
