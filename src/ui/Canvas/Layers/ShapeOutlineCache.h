#pragma once
// The body outlines of item layers. Those costly to build (the cloud's
// stroked edge, a union of nine ellipses) are kept by their geometry in world
// units, built once per size and scaled to each zoom, so that a zoom step
// scales them instead of building them again; the others (a few lines and
// curves) are built at the size asked for, which costs no more than scaling,
// and take no room. Shared by every item layer; safe to use from several
// threads at once.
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

    // At most this many costly geometries are kept; past it the cache starts afresh.
    static constexpr std::size_t capacity = 16384;

    // The outline of `kind` over (0, 0, width, height) view points with the
    // corner radius, at `zoom` view points per world unit.
    static Outline at(ShapeKind kind, double width, double height, double radius, double zoom);
    // Outlines built (not scaled from the cache) so far.
    static std::uint64_t buildCount();
};

} // namespace zuvo
