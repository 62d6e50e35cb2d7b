/*
 * Builds the board menu as plain data. The section decides first: the Trash has its own pair of
 * items, while elsewhere the number of ids and whether any is missing decide which items appear
 * and which are enabled. Small builders set just the fields that differ from the item's defaults,
 * and the space submenu nests the same item type.
 */
#include "core/LibraryWindow/LibraryBoardMenuModel.h"

#include <QHash>

namespace zuvo {

namespace {

using Item = LibraryBoardMenuItem;
using Action = LibraryBoardMenuItem::Action;

Item action(const char* title, const char* symbol, Action act)
{
    Item item;
    item.title = QString::fromUtf8(title);
    item.symbol = QString::fromLatin1(symbol);
    item.action = act;
    return item;
}

Item divider()
{
    Item item;
    item.kind = Item::Kind::divider;
    return item;
}

Item moveSubmenu(const std::vector<SpaceEntry>& spaces)
{
    Item menu;
    menu.kind = Item::Kind::submenu;
    menu.title = QStringLiteral("Move to Space");
    menu.symbol = QStringLiteral("folder");
    // spaceID stays absent here, and that alone tells this move from the ones below: it takes the
    // boards out of their space.
    menu.submenu.push_back(action("Home (no space)", "", Action::move));
    menu.submenu.push_back(divider());
    for (const SpaceEntry& space : spaces) {
        Item item;
        item.title = space.name;
        item.action = Action::move;
        item.spaceID = space.id;
        menu.submenu.push_back(item);
    }
    return menu;
}

std::vector<Item> trashItems()
{
    Item remove = action("Delete Permanently\u2026", "edit-delete", Action::requestPermanentDelete);
    remove.destructive = true;
    return {action("Restore", "edit-undo", Action::restore), remove};
}

} // namespace

QString libraryStarMenuTitle(const QSet<QUuid>& ids, const std::vector<BoardEntry>& boards)
{
    QHash<QUuid, bool> starred;
    starred.reserve(static_cast<qsizetype>(boards.size()));
    for (const BoardEntry& board : boards)
        if (!starred.contains(board.id))
            starred.insert(board.id, board.isStarred); // the first entry with an id counts
    // An id with no entry counts as unstarred, so one unknown id is enough for "Add Star". An
    // empty set skips the loop and gives "Remove Star".
    for (const QUuid& id : ids)
        if (!starred.value(id, false))
            return QStringLiteral("Add Star");
    return QStringLiteral("Remove Star");
}

std::vector<LibraryBoardMenuItem> libraryBoardMenuItems(const LibraryBoardMenuInput& input)
{
    // Tested before the empty check, so the Trash gives its items even when no id is passed.
    if (input.section.kind() == LibrarySection::Kind::trash)
        return trashItems();
    if (input.ids.isEmpty())
        return {};
    // Stand in for null pointers. They are static so that the references below can bind to them,
    // and to the caller's vectors otherwise, without a copy.
    static const std::vector<BoardEntry> noBoards;
    static const std::vector<SpaceEntry> noSpaces;
    const auto& boards = input.boards ? *input.boards : noBoards;
    const auto& spaces = input.spaces ? *input.spaces : noSpaces;

    const bool single = input.ids.size() == 1;
    // Dereferencing begin() needs a non-empty set, which single ensures; otherwise this is the
    // null id and goes unused.
    const QUuid only = single ? *input.ids.begin() : QUuid();
    bool anyMissing = false;
    for (const QUuid& id : input.ids)
        anyMissing = anyMissing || input.missing.contains(id);

    std::vector<Item> items;
    if (single) {
        items.push_back(action("Open", "document-open", Action::open));
        items.push_back(action("Rename\u2026", "edit-rename", Action::beginRename));
    }
    Item duplicate = action("Duplicate", "edit-duplicate", Action::duplicate);
    // One missing board disables the item for the whole set: three ids with one missing cannot be
    // duplicated.
    duplicate.enabled = !anyMissing;
    items.push_back(duplicate);
    Item star = action("", "star", Action::toggleStar);
    star.title = libraryStarMenuTitle(input.ids, boards);
    items.push_back(star);
    items.push_back(moveSubmenu(spaces));
    if (single && input.missing.contains(only))
        items.push_back(action("Remove from Library", "list-remove", Action::removeFromLibrary));
    items.push_back(divider());
    Item trash = action("Move to Trash", "edit-delete", Action::moveToTrash);
    trash.destructive = true;
    items.push_back(trash);
    return items;
}

} // namespace zuvo
