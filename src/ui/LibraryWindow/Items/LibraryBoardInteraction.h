#pragma once
// The pointer behaviour every board tile and row shares, so that grid and list
// cannot drift apart: a click selects (Shift extends, else Ctrl toggles, else
// replaces) and then runs onSelect; a double click opens; a drag carries the
// board-ID payload of the boards the board stands for; a secondary click shows
// the board menu for them. The selection lives in the view model; nothing here
// keeps state beyond the menu last shown.
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>

class QMimeData;
class QPoint;
class QWidget;

namespace zuvo {

class LibraryViewModel;

class LibraryBoardInteraction {
public:
    LibraryBoardInteraction(LibraryViewModel& viewModel, std::function<void()> onSelect);

    LibraryViewModel& viewModel() const { return viewModel_; }

    void click(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void doubleClick(const QUuid& id);
    // The drag's data: the payload of the target ids as plain text.
    QMimeData* dragData(const QUuid& id) const;
    // Shows the board menu for the target ids of the board (the context menu).
    LibraryBoardMenu* showContextMenu(const QUuid& id, const QPoint& globalPos, QWidget* parent);
    // Shows the board menu for the board alone (a row's "More actions").
    LibraryBoardMenu* showMoreActions(const QUuid& id, const QPoint& globalPos, QWidget* parent);
    void toggleStar(const QUuid& id);

    // The menu shown last, while it is open.
    LibraryBoardMenu* shownMenu() const { return shownMenu_.data(); }

private:
    LibraryBoardMenu* showMenu(const QSet<QUuid>& ids, const QPoint& globalPos, QWidget* parent);

    LibraryViewModel& viewModel_;
    std::function<void()> onSelect_;
    QPointer<LibraryBoardMenu> shownMenu_;
};

} // namespace zuvo
