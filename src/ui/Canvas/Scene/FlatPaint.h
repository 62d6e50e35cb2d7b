#pragma once
// What a layer and its children paint while they are small on screen, where
// that is one box of one colour filled in whole device pixels (as a shape a
// few pixels across is drawn) or nothing at all. Read from the layer when it
// is traced, it lets a repaint of a board seen whole fill thousands of such
// boxes without reading their layers, which are scattered in memory.
//
// The record holds the very numbers the layers' painting would compute with,
// so that it is tested and filled as that painting would be, to the bit: the
// transforms from the filling layer up to the traced layer's parent, and the
// tests of size against device pixels under which the painting stays this.
#include <QColor>
#include <QRectF>
#include <QTransform>

#include <array>
#include <optional>

namespace zuvo {

struct FlatPaint {
    // A transform of translation and scale alone, as its four numbers.
    struct Link {
        double m11 = 1, m22 = 1, dx = 0, dy = 0;
        QTransform transform() const { return QTransform(m11, 0, 0, m22, dx, dy); }
        // None for a transform that turns, shears or projects.
        static std::optional<Link> of(const QTransform& transform);
    };
    // Holds where `size` times the device scale (the square root of the
    // determinant's magnitude) under the first `level` links is below `limit`.
    struct Test {
        double size = 0;
        double limit = 0;
        int level = 0;
    };
    // The line of a filled shape, left out while it is under a device pixel
    // wide or has no width: its width, or where it is kept on screen, the
    // least width in view points with the scale it is shown at, which the
    // layer holds and a zoom changes (read where it is painted).
    struct Line {
        double width = 0;
        double naturalWidth = 0;
        double minimumWidth = 0;
        const double* shown = nullptr;
        int level = 0;
        // The width drawn: as ShapeLayer computes it.
        double drawnWidth() const;
    };
    static constexpr int maxLinks = 2;
    static constexpr int maxTests = 2;

    // Outermost first: the traced layer's own transform to its parent, then
    // its child's that fills the box.
    std::array<Link, maxLinks> links{};
    int linkCount = 0;
    std::array<Test, maxTests> tests{};
    int testCount = 0;
    std::optional<Line> line;
    // In the coordinates under every link; none where nothing is painted.
    std::optional<QRectF> box;
    QColor color;

    // Nothing painted, at any size.
    static FlatPaint nothing() { return {}; }
    bool paintsNothingAtAnySize() const { return !box && testCount == 0 && !line; }
    // This record under one more link, outermost (the parent's transform);
    // none where it would take more links than are kept.
    std::optional<FlatPaint> under(const QTransform& parentTransform) const;
    // Adds a test at the level of `level` links; false where there is no room.
    bool addTest(double size, double limit, int level);
};

} // namespace zuvo
