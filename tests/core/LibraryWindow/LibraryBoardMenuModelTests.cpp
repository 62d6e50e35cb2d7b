/*
 * Checks the right-click style menu built for a set of boards: which entries appear, their order,
 * their marks, the actions they carry, and the star entry's title. A fixed four-board library
 * feeds the menu builder, and a text rendering flattens the returned tree into a single string, so
 * one comparison covers titles, order, dividers, disabled and destructive marks and nested
 * entries. Actions and space ids do not show in that string, so a separate test reads them from
 * the items.
 */
#include "core/LibraryWindow/LibraryBoardMenuModel.h"

#include <gtest/gtest.h>

using namespace zuvo;
using Item = LibraryBoardMenuItem;
using Action = LibraryBoardMenuItem::Action;

namespace {

// The number goes into the first UUID field and the other fields are constant, so equal numbers
// give equal ids and a test can name a board again without keeping the object.
QUuid uuid(int n) { return QUuid(static_cast<uint>(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0); }

BoardEntry board(int n, bool starred = false)
{
    BoardEntry b;
    b.id = uuid(n);
    b.title = QStringLiteral("Board %1").arg(n);
    b.isStarred = starred;
    return b;
}

// One line per item: its title, "-" for a divider; "!" marks a disabled item,
// "*" a destructive one; a submenu lists its items in brackets.
QString describe(const std::vector<Item>& items)
{
    // Marks are appended in a fixed order, disabled before destructive before the bracketed
    // submenu, and expected strings must follow it. Submenus recurse, so a submenu's own dividers
    // also become "-" inside the brackets.
    QStringList lines;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::divider) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line = item.title;
        if (!item.enabled)
            line += u'!';
        if (item.destructive)
            line += u'*';
        if (item.kind == Item::Kind::submenu)
            line += QStringLiteral(" [") + describe(item.submenu) + QStringLiteral("]");
        lines << line;
    }
    return lines.join(QStringLiteral(" | "));
}

// Boards 2 and 3 start starred, 1 and 4 do not; the star titles expected below depend on that
// split.
struct Library {
    std::vector<BoardEntry> boards{board(1), board(2, true), board(3, true), board(4)};
    std::vector<SpaceEntry> spaces;
    QSet<QUuid> missing;

    // The input holds pointers to this object's vectors, so the Library has to outlive the call.
    // The ids go into a set, which drops their order and any repeats.
    std::vector<Item> menu(LibrarySection section, std::initializer_list<int> ids) const
    {
        LibraryBoardMenuInput input;
        input.section = section;
        for (int n : ids)
            input.ids.insert(uuid(n));
        input.missing = missing;
        input.boards = &boards;
        input.spaces = &spaces;
        return libraryBoardMenuItems(input);
    }
};

} // namespace

TEST(LibraryBoardMenuModel, ContentsBySectionAndIDs)
{
    Library lib;
    // The first name contains markup to show that it reaches the menu title unchanged. The second
    // shares the word Home with the entry for no space, and both must appear.
    lib.spaces = {SpaceEntry{uuid(90), QStringLiteral("<b>Work</b>"), {}, 1}, SpaceEntry{uuid(91), "Home", {}, 2}};
    lib.missing = {uuid(4)};
    const QString move = QStringLiteral("Move to Space [Home (no space) | - | <b>Work</b> | Home]");
    // Trash ignores the ids, even an empty set. Elsewhere, Open and Rename need a single board,
    // one missing board disables Duplicate for the whole set, and Remove from Library appears for
    // a single missing board but not for a pair. For {3, 4}, board 4 is both missing and
    // unstarred, giving "Duplicate!" and "Add Star".
    const struct {
        const char* name;
        LibrarySection section;
        std::initializer_list<int> ids;
        QString expected;
    } cases[] = {
        {"trash, one", LibrarySection::trash(), {1}, QString::fromUtf8("Restore | Delete Permanently\u2026*")},
        {"trash, many, missing",
         LibrarySection::trash(),
         {1, 4},
         QString::fromUtf8("Restore | Delete Permanently\u2026*")},
        {"trash, none", LibrarySection::trash(), {}, QString::fromUtf8("Restore | Delete Permanently\u2026*")},
        {"home, none", LibrarySection::home(), {}, QString()},
        {"one",
         LibrarySection::home(),
         {1},
         QString::fromUtf8("Open | Rename\u2026 | Duplicate | Add Star | ") + move + " | - | Move to Trash*"},
        {"two", LibrarySection::starred(), {1, 2}, "Duplicate | Add Star | " + move + " | - | Move to Trash*"},
        {"one missing",
         LibrarySection::home(),
         {4},
         QString::fromUtf8("Open | Rename\u2026 | Duplicate! | Add Star | ") + move
             + " | Remove from Library | - | Move to Trash*"},
        {"two with a missing one",
         LibrarySection::home(),
         {3, 4},
         "Duplicate! | Add Star | " + move + " | - | Move to Trash*"},
        {"two starred", LibrarySection::home(), {2, 3}, "Duplicate | Remove Star | " + move + " | - | Move to Trash*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(lib.menu(c.section, c.ids)), c.expected) << c.name;
}

TEST(LibraryBoardMenuModel, ItemsNameTheirActionsAndSpaces)
{
    Library lib;
    lib.spaces = {SpaceEntry{uuid(90), "Work", {}, 1}};
    const auto items = lib.menu(LibrarySection::home(), {1});
    std::vector<Action> actions;
    for (const Item& item : items)
        actions.push_back(item.action);
    // The two none entries are the submenu parent and the divider, which do nothing themselves.
    EXPECT_EQ(actions, (std::vector<Action>{Action::open, Action::beginRename, Action::duplicate, Action::toggleStar,
                                            Action::none, Action::none, Action::moveToTrash}));
    const Item& move = items[4];
    // Stops the test before the indexing below could run past the end: no-space entry, divider,
    // then Work make three.
    ASSERT_EQ(move.submenu.size(), 3u);
    EXPECT_EQ(move.submenu[0].action, Action::move);
    // An empty space id is how the entry asks for boards to be taken out of their space.
    EXPECT_EQ(move.submenu[0].spaceID, std::nullopt);
    EXPECT_EQ(move.submenu[2].action, Action::move);
    EXPECT_EQ(move.submenu[2].spaceID, uuid(90));
    EXPECT_EQ(move.submenu[2].symbol, QString());
}

TEST(LibraryBoardMenuModel, NoSpacesLeavesHomeAndTheDivider)
{
    Library lib;
    const auto items = lib.menu(LibrarySection::home(), {1, 2});
    // With two boards Open and Rename are gone, so the submenu sits at index 2 instead of 4.
    EXPECT_EQ(describe({items[2]}), "Move to Space [Home (no space) | -]");
}

TEST(LibraryBoardMenuModel, StarTitleSaysWhatToggleWillDo)
{
    Library lib;
    // Removal is offered only if each id is starred; adding unstarred board 1 turns the title back
    // to "Add Star".
    EXPECT_EQ(libraryStarMenuTitle({uuid(2), uuid(3)}, lib.boards), "Remove Star");
    EXPECT_EQ(libraryStarMenuTitle({uuid(1), uuid(2), uuid(3)}, lib.boards), "Add Star");
    // An id no longer in the library counts as not starred.
    EXPECT_EQ(libraryStarMenuTitle({uuid(2), uuid(77)}, lib.boards), "Add Star");
    for (auto& b : lib.boards)
        b.isStarred = true;
    EXPECT_EQ(libraryStarMenuTitle({uuid(1), uuid(2), uuid(3)}, lib.boards), "Remove Star");
}
