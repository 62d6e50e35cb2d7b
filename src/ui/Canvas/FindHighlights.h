#pragma once
// Find results on the canvas: the world box each match is outlined by, the
// outlines of the matches in view (the current one apart, so it is drawn in
// its own colour only), and the viewport that brings a match into view.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Geometry/Rect.h"
#include "core/Model/Geometry/Size.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QPainterPath>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

struct FindHighlights {
    FindHighlights() = delete;

    // A connector match is outlined by a box of this size (world units)
    // around the middle of its path.
    static constexpr Size connectorBox{80, 24};
    // Matches within this many world units of the visible area are outlined.
    static constexpr double visibleSlack = 1;
    // Outlines lie this many view points outside the target box.
    static constexpr double outlineGrowth = 3;
    // Focusing leaves this fraction of the smaller view side free around the
    // target, and never zooms in beyond `focusMaxZoom`.
    static constexpr double focusPaddingFraction = 0.3;
    static constexpr double focusMaxZoom = 4;

    // An item's axis-aligned box around its rotated rectangle; else, for a
    // connector, the box around its path's midpoint; none for any other id.
    static std::optional<Rect> targetRect(const CanvasLayout& layout, std::int64_t id);

    struct Paths {
        QPainterPath others;  // outlines of the matches other than the current one
        QPainterPath current; // outline of the current match
    };
    // The outlines, in the view's coordinates, of the matches that meet the
    // visible area (ids without a target are skipped).
    static Paths paths(const CanvasLayout& layout, const std::vector<std::int64_t>& matches,
                       std::optional<std::int64_t> current, const CanvasViewMapping& mapping);

    // The viewport that centres the target in a view of `viewSize`, at the
    // zoom that fits it with the padding (at most `focusMaxZoom`); none for a
    // view without an area or a target that is not finite.
    static std::optional<Viewport> focusViewport(const Rect& target, Size viewSize);
};

} // namespace zuvo
