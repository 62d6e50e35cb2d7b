#pragma once
// Draws one kanban widget inside the layer of a "kanban" item: a white board
// with one coloured title chip and card count per column, and the cards with
// their pills. The widget is drawn at its natural layout size into a cached
// bitmap and stretched to the item's on-screen box by the affine transform;
// the bitmap is redrawn only when the layout changes or the on-screen scale
// leaves the band from 0.7 to 1.25 times the scale it was drawn at.
#include "ui/Canvas/Scene/CanvasLayer.h"
#include "core/Import/Kanban/KanbanLayout.h"
#include "core/Import/Kanban/KanbanContent.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <optional>

class QPainter;

namespace zuvo {

class KanbanContentLayer final : public CanvasLayer {
public:
    // A fill (a column's background, a pill's face) and the ink drawn on it.
    struct ColorPair {
        QColor fill;
        QColor ink;
        bool operator==(const ColorPair&) const = default;
    };

    KanbanContentLayer();

    // `width` and `height` are the item layer's on-screen size in points.
    void update(const KanbanContent& widget, double width, double height, double backingScale);

    // The layout last handed to the layer (drawn or about to be).
    const std::optional<KanbanLayout>& layout() const { return layout_; }
    // The contents scale of the last requested redraw; 0 = never drawn.
    double drawnScale() const { return drawnScale_; }
    // A redraw was requested and the bitmap has not been drawn since.
    bool needsDisplay() const { return needsDisplay_; }
    // How many times the bitmap has been drawn.
    std::int64_t displayCount() const { return displayCount_; }

    // Draws the bitmap now when a redraw is pending, so that painting the
    // layer afterwards only reads it (several threads may then paint it).
    void prepare() const;
    // Paints the cached bitmap, drawing it first when a redraw is pending.
    void drawContent(QPainter& painter) const override;
    void primeSharedParts(SharedPaintPriming& priming) const override;
    bool drawsContent() const override { return true; }
    // Paints the widget in layout points (y down, origin top-left).
    void draw(QPainter& painter) const;

    // The column palette entry for a column index (six entries, repeating).
    static ColorPair columnColors(std::int64_t index);
    // The fill and ink of a pill; priorities by their lower-cased text.
    static ColorPair pillColors(const KanbanLayout::Pill& pill);
    // The interface font at a size in points and a weight.
    static QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal);

private:
    void display() const;
    static QColor sRGBColor(int red, int green, int blue); // 0-255 components, alpha 1
    static void drawColumn(QPainter& painter, const KanbanLayout::Column& column);
    static void drawCard(QPainter& painter, const KanbanLayout::Card& card, const QColor& accent);
    static void drawPill(QPainter& painter, const KanbanLayout::Pill& pill);
    static void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                         std::int64_t maxLines, bool centred, const QRectF& rect);

    std::optional<KanbanLayout> layout_;
    double drawnScale_ = 0;
    // The bitmap is drawn lazily, at paint time, like a layer's backing store.
    mutable QImage bitmap_;
    mutable bool needsDisplay_ = false;
    mutable std::int64_t displayCount_ = 0;
};

} // namespace zuvo
