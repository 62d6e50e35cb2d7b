/*
 * Turns pointer gestures on a board into view model calls, drag data and menus. Dragging and the
 * context menu ask the view model which ids the board stands for, whereas the star and "More
 * actions" use that board alone. Both menu routes end in showMenu. The view model is held by
 * reference and must outlive this object.
 */
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/BoardIDPayload.h"
#include "ui/LibraryWindow/Items/BoardStarButton.h"
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"

#include <QMimeData>

namespace zuvo {

LibraryBoardInteraction::LibraryBoardInteraction(LibraryViewModel& viewModel, std::function<void()> onSelect)
    : viewModel_(viewModel), onSelect_(std::move(onSelect))
{
}

void LibraryBoardInteraction::click(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    // Shift wins over Ctrl: a Shift-Ctrl-click extends.
    using Mode = LibrarySelection::Mode;
    const Mode mode = modifiers.testFlag(Qt::ShiftModifier)     ? Mode::extend
                      : modifiers.testFlag(Qt::ControlModifier) ? Mode::toggle
                                                                : Mode::replace;
    viewModel_.click(id, mode);
    // The callback is optional and runs after the view model has handled the click.
    if (onSelect_)
        onSelect_();
}

void LibraryBoardInteraction::doubleClick(const QUuid& id) { viewModel_.open(id); }

QMimeData* LibraryBoardInteraction::dragData(const QUuid& id) const
{
    // Created without an owner, so the caller must take it over; QDrag does so when given it.
    auto* data = new QMimeData;
    data->setText(encodeBoardIDPayload(viewModel_.targetIDs(id)));
    return data;
}

LibraryBoardMenu* LibraryBoardInteraction::showContextMenu(const QUuid& id, const QPoint& globalPos, QWidget* parent)
{
    return showMenu(viewModel_.targetIDs(id), globalPos, parent);
}

LibraryBoardMenu* LibraryBoardInteraction::showMoreActions(const QUuid& id, const QPoint& globalPos, QWidget* parent)
{
    return showMenu({id}, globalPos, parent);
}

void LibraryBoardInteraction::toggleStar(const QUuid& id) { BoardStarButton::toggle(viewModel_, id); }

LibraryBoardMenu* LibraryBoardInteraction::showMenu(const QSet<QUuid>& ids, const QPoint& globalPos, QWidget* parent)
{
    // Closing the previous menu first keeps a single board menu open, since popup does not block
    // and a second request could otherwise stack another.
    if (shownMenu_)
        shownMenu_->close();
    auto* menu = new LibraryBoardMenu(viewModel_, ids, parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    shownMenu_ = menu;
    // Shown without blocking; each item's action runs when chosen.
    menu->popup(globalPos);
    // The pointer is good only while the menu is open, because the menu deletes itself on closing.
    return menu;
}

} // namespace zuvo
