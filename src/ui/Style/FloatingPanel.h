#pragma once
// The common look of the board window's floating panels: a "PaletteSurface"
// rounded rectangle of radius 12 casting a soft black shadow (8 %, radius 6,
// 2 pixels down). The widget keeps a transparent margin around the panel for
// the shadow; its contents margins include that margin plus the panel's own
// padding, and `setPanelGeometry` places the visible panel itself. Mouse input
// on the margin goes to the widget under it (MousePassThrough).
#include "ui/Style/MousePassThrough.h"

#include <QMargins>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace zuvo {

class FloatingPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 12;
    static constexpr int shadowRadius = 6;
    static constexpr int shadowOffsetY = 2;
    static constexpr double shadowOpacity = 0.08;
    // Room kept around the panel for its shadow.
    static constexpr int shadowMargin = shadowRadius + shadowOffsetY;

    explicit FloatingPanel(QWidget* parent = nullptr);

    // The panel's own padding inside its rounded rectangle.
    void setPadding(const QMargins& padding);
    QMargins padding() const { return padding_; }

    // The visible panel rectangle, in this widget's coordinates.
    QRect panelRect() const;
    // Places the widget so that its visible panel covers `panel` (in the parent's coordinates).
    void setPanelGeometry(const QRect& panel);
    // The visible panel's preferred size (the size hint without the shadow margin).
    QSize panelSizeHint() const;
    // The visible panel's rectangle in the parent's coordinates.
    QRect panelGeometry() const;

    // Draws the panel look (shadow, then surface) into `panel`.
    static void paintPanel(QPainter& painter, const QRectF& panel);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins padding_;
    // The panel's look at its size: the canvas under a panel changes on every
    // frame of a pan or zoom, and each time Qt paints the panel again over it.
    QPixmap look_;
    MousePassThrough passThrough_;
};

} // namespace zuvo
