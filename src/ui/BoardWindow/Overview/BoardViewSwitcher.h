#pragma once
// The floating control at the top of the board window that switches between
// the canvas, the table and the kanban overview: segments with the modes'
// titles, or, in its compact form, a menu button showing the current mode's
// symbol.
#include "ui/Style/FloatingPanel.h"

#include <QPointer>

class QMenu;
class QToolButton;

namespace zuvo {

class BoardOverviewViewModel;
class SegmentedControl;

class BoardViewSwitcher final : public FloatingPanel {
    Q_OBJECT

public:
    BoardViewSwitcher(BoardOverviewViewModel& model, QWidget* parent = nullptr);

    bool isCompact() const { return isCompact_; }
    void setCompact(bool compact);
    // The visible panel's size in either form (the editor chooses by it).
    QSize panelSizeFor(bool compact) const;

    SegmentedControl* segments() const { return segments_; }
    QToolButton* compactButton() const { return compact_; }
    QMenu* compactMenu() const { return menu_; }

private:
    void showMode();

    QPointer<BoardOverviewViewModel> model_;
    bool isCompact_ = false;
    SegmentedControl* segments_ = nullptr;
    QToolButton* compact_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace zuvo
