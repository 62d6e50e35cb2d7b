#pragma once
// The zoom bar at the bottom of the board window: zoom to fit, zoom out, the
// current zoom as a percentage with a menu of preset zooms, and zoom in. It
// reads the zoom from the canvas controller's statistics and acts on the
// controller's canvas view; without a view every control does nothing.
#include <QWidget>

#include <array>

#include "ui/Style/FloatingPanel.h"

class QMenu;
class QToolButton;

namespace zuvo {

class BoardCanvasView;
class CanvasController;

class CanvasZoomBar final : public FloatingPanel {
    Q_OBJECT

public:
    static constexpr std::array<double, 6> presets{0.1, 0.25, 0.5, 1, 2, 4};
    static constexpr double zoomInFactor = 1.25;
    static constexpr double zoomOutFactor = 0.8;

    CanvasZoomBar(CanvasController& controller, QWidget* parent = nullptr);

    QToolButton* fitButton() const { return fit_; }
    QToolButton* zoomOutButton() const { return zoomOut_; }
    QToolButton* zoomInButton() const { return zoomIn_; }
    QToolButton* levelButton() const { return level_; }
    QMenu* presetMenu() const { return menu_; }

    void zoomToFit();
    void zoomBy(double factor);
    void zoomToPreset(double zoom);

private:
    BoardCanvasView* canvas() const;
    void showZoom();

    CanvasController& controller_;
    QToolButton* fit_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* level_ = nullptr;
    QToolButton* zoomIn_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace zuvo
