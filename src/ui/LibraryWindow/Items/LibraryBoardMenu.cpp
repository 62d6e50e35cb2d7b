/*
 * Builds a board menu from item descriptions and carries out the entry chosen. The constructor
 * gathers the view model's current section, boards and spaces for libraryBoardMenuItems, and
 * addItems turns the result into Qt actions, calling itself for submenus. A triggered action ends
 * in run, which maps it to one view model call. The ids given at construction both shape the items
 * and serve as the target of that call.
 */
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/Style/AppIcon.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

namespace zuvo {

LibraryBoardMenu::LibraryBoardMenu(LibraryViewModel& viewModel, const QSet<QUuid>& ids, QWidget* parent)
    : QMenu(parent), viewModel_(viewModel), ids_(ids)
{
    LibraryBoardMenuInput input;
    input.section = viewModel.section();
    input.ids = ids;
    input.missing = viewModel.missing();
    // Boards and spaces are passed by address, so the input must not outlive them; it is used
    // within this constructor only.
    input.boards = &viewModel.boards();
    input.spaces = &viewModel.spaces();
    addItems(*this, libraryBoardMenuItems(input));
}

void LibraryBoardMenu::addItems(QMenu& menu, const std::vector<LibraryBoardMenuItem>& items)
{
    using Kind = LibraryBoardMenuItem::Kind;
    const QColor ink = libraryColor(PaletteColor::ink);
    for (const LibraryBoardMenuItem& item : items) {
        if (item.kind == Kind::divider) {
            menu.addSeparator();
            continue;
        }
        // Menu texts treat "&" as a mnemonic marker; a space name is shown as it is stored.
        QString title = item.title;
        title.replace(u'&', QStringLiteral("&&"));
        const QIcon icon = item.symbol.isEmpty() ? QIcon() : AppIcon::icon(item.symbol, ink, 16);
        if (item.kind == Kind::submenu) {
            QMenu* submenu = menu.addMenu(icon, title);
            // Entries of a submenu are connected to this outer menu too, so run works on the same
            // ids at any depth.
            addItems(*submenu, item.submenu);
            continue;
        }
        QAction* action = menu.addAction(icon, title);
        action->setEnabled(item.enabled);
        if (item.destructive)
            action->setProperty("destructive", true);
        // The item is captured by value: the list built in the constructor is a temporary, long
        // gone when the user chooses.
        connect(action, &QAction::triggered, this, [this, item] { run(item); });
    }
}

void LibraryBoardMenu::run(const LibraryBoardMenuItem& item)
{
    using Action = LibraryBoardMenuItem::Action;
    // Open, rename and remove from library take a single board. With exactly one id this is that
    // id; with none or two it is the null id, so those entries make sense only in a menu for one
    // board.
    const QUuid only = ids_.size() == 1 ? *ids_.begin() : QUuid();
    switch (item.action) {
    case Action::none:
        break;
    case Action::restore:
        viewModel_.restore(ids_);
        break;
    case Action::requestPermanentDelete:
        viewModel_.requestPermanentDelete(ids_);
        break;
    case Action::open:
        viewModel_.open(only);
        break;
    case Action::beginRename:
        viewModel_.beginRename(only);
        break;
    case Action::duplicate:
        viewModel_.duplicate(ids_);
        break;
    case Action::toggleStar:
        viewModel_.toggleStar(ids_);
        break;
    case Action::move:
        viewModel_.move(ids_, item.spaceID);
        break;
    case Action::removeFromLibrary:
        viewModel_.removeFromLibrary(only);
        break;
    case Action::moveToTrash:
        viewModel_.moveToTrash(ids_);
        break;
    }
}

} // namespace zuvo
