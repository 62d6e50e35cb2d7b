/*
 * Builds both forms of the switcher once, a segmented control and a menu button, and shows one of
 * them at a time. A choice in either form goes to the model as a new mode. The model's modeChanged
 * signal then runs showMode, which updates both forms, so the hidden one is already right when
 * setCompact swaps them. Mode values serve as indices into the segments and the menu, so they must
 * follow the order of allBoardViewModes.
 */
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"

#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/Style/SegmentedControl.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace zuvo {

namespace {

constexpr int switcherPadding = 4;

} // namespace

BoardViewSwitcher::BoardViewSwitcher(BoardOverviewViewModel& model, QWidget* parent)
    : FloatingPanel(parent), model_(&model)
{
    setPadding({switcherPadding, switcherPadding, switcherPadding, switcherPadding});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    // The layout takes over the panel's margins and the panel's own are then cleared, since Qt
    // insets a layout by both and they would count twice.
    row->setContentsMargins(contentsMargins());
    setContentsMargins(0, 0, 0, 0);

    QStringList titles;
    for (BoardViewMode mode : allBoardViewModes())
        titles << boardViewModeTitle(mode);
    segments_ = new SegmentedControl(titles, this);
    segments_->setAccessibleName(QStringLiteral("Board view"));
    connect(segments_, &SegmentedControl::segmentChosen, this, [this](int index) {
        if (model_)
            model_->setMode(allBoardViewModes()[std::size_t(index)]);
    });

    compact_ = new QToolButton(this);
    PanelButtonStyle::apply(*compact_);
    compact_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(compact_);
    auto* group = new QActionGroup(menu_);
    for (BoardViewMode mode : allBoardViewModes()) {
        QAction* action = menu_->addAction(
            AppIcon::icon(boardViewModeSymbol(mode), paletteQColor(PaletteColor::ink), 16), boardViewModeTitle(mode));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode] {
            if (model_)
                model_->setMode(mode);
        });
    }
    compact_->setMenu(menu_);

    row->addWidget(segments_);
    row->addWidget(compact_);
    compact_->hide();
    connect(&model, &BoardOverviewViewModel::modeChanged, this, &BoardViewSwitcher::showMode);
    showMode();
    resize(sizeHint());
}

QSize BoardViewSwitcher::panelSizeFor(bool compact) const
{
    // Works for the form that is hidden too, so a caller can compare both sizes before it calls
    // setCompact.
    const QSize content = compact ? QSize(PanelButtonStyle::side, PanelButtonStyle::side) : segments_->sizeHint();
    return content + QSize(2 * switcherPadding, 2 * switcherPadding);
}

void BoardViewSwitcher::setCompact(bool compact)
{
    if (compact == isCompact_)
        return;
    isCompact_ = compact;
    segments_->setVisible(!compact);
    compact_->setVisible(compact);
    layout()->activate();
}

void BoardViewSwitcher::showMode()
{
    if (!model_)
        return;
    const BoardViewMode mode = model_->mode();
    segments_->setCurrentIndex(int(mode));
    compact_->setIcon(
        AppIcon::icon(boardViewModeSymbol(mode), paletteQColor(PaletteColor::ink), PanelButtonStyle::iconSize));
    compact_->setAccessibleName(boardViewSwitcherLabel(mode));
    compact_->setToolTip(boardViewModeTitle(mode));
    const auto actions = menu_->actions();
    // The action group is exclusive by default, so checking this action unchecks the one for the
    // previous mode.
    actions[int(mode)]->setChecked(true);
}

} // namespace zuvo
