#pragma once
// The items of the menu of actions on one or more library boards (the context
// menu of tiles and rows, the "More actions" menu of list rows), chosen from
// the boards it acts on and the section shown. The widget turns each item into
// a menu entry that calls the named view-model operation.
#include "core/Library/BoardEntry.h"
#include "core/Library/Browsing/LibrarySection.h"
#include "core/Library/SpaceEntry.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace zuvo {

struct LibraryBoardMenuItem {
    enum class Kind { action, divider, submenu };
    enum class Action {
        none,
        restore,
        requestPermanentDelete,
        open,
        beginRename,
        duplicate,
        toggleStar,
        move, // to `spaceID`, or out of every space when absent
        removeFromLibrary,
        moveToTrash,
    };

    Kind kind = Kind::action;
    QString title; // shown as plain text: space names come from the user
    QString symbol;
    Action action = Action::none;
    bool enabled = true;
    bool destructive = false;
    std::optional<QUuid> spaceID;
    std::vector<LibraryBoardMenuItem> submenu;

    bool operator==(const LibraryBoardMenuItem&) const = default;
};

struct LibraryBoardMenuInput {
    LibrarySection section = LibrarySection::home();
    QSet<QUuid> ids;
    QSet<QUuid> missing;
    const std::vector<BoardEntry>* boards = nullptr; // the library's boards
    const std::vector<SpaceEntry>* spaces = nullptr; // in space order
};

std::vector<LibraryBoardMenuItem> libraryBoardMenuItems(const LibraryBoardMenuInput& input);

// "Remove Star" exactly when every id names a starred board; the same rule by
// which toggling decides to unstar.
QString libraryStarMenuTitle(const QSet<QUuid>& ids, const std::vector<BoardEntry>& boards);

} // namespace zuvo
