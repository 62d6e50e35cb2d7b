#pragma once
// The keyboard's way between the regions of the window while a board is open:
// F6 moves the focus to the next region shown (the canvas, or the overview
// that covers it, the title bar, the share bar, the sidebar, the tool rail,
// the zoom bar, the find bar while it is open), Shift+F6 to the previous one.
// Inside a region Tab goes on as usual and the arrows step between its
// buttons; the buttons of the floating panels, which a click leaves the focus
// beside, are reached this way and pressed with Return or Space, and the
// focused one shows the accent ring. While the library shows, F6 moves
// between its regions (the sections, the search, the controls, the boards),
// whose controls take the keyboard on their own and are left as they are.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace zuvo {

class FocusRingOverlay;

class BoardRegionCycle final : public QObject {
public:
    // The regions in their order; null or hidden ones are skipped.
    using Regions = std::function<std::vector<QWidget*>()>;
    // Whether the regions shown now are floating panels, whose buttons the
    // cycle makes reachable by the keyboard.
    using PanelRegions = std::function<bool()>;
    // F6 and Shift+F6 work anywhere inside `scope`.
    BoardRegionCycle(
        QWidget& scope, Regions regions, PanelRegions panels = [] { return true; });

    // Moves the focus to the next (or the previous) region shown after the
    // one holding it; false when no region can take it.
    bool move(bool forward);
    // The region holding the focus now, or null.
    QWidget* currentRegion() const;
    // The ring shown around a focused panel button.
    FocusRingOverlay& ring() const { return *ring_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> shownRegions() const;
    // The controls of a region the keyboard reaches, in focus-chain order.
    std::vector<QWidget*> stops(QWidget* region) const;
    void makeReachable(QWidget* region);
    bool step(QWidget* from, int delta);

    QPointer<QWidget> scope_;
    Regions regions_;
    PanelRegions panels_;
    FocusRingOverlay* ring_ = nullptr;
};

} // namespace zuvo
