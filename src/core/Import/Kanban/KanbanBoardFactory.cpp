/*
 * Wraps one widget in a new board, taking the item's size from the layout and storing the content
 * as JSON in the item's source.
 */
#include "core/Import/Kanban/KanbanBoardFactory.h"

#include "core/Model/Files/UUIDText.h"
#include "core/Import/Kanban/KanbanLayout.h"

#include <QUuid>

namespace zuvo {

Board kanbanBoard(const KanbanContent& widget, const QString& title)
{
    const Size size = KanbanLayout::make(widget).size;

    BoardItem item;
    item.id = 1;
    item.miroID = QStringLiteral("zuvo-") + uuidText(QUuid::createUuid());
    item.kind = ItemKind::kanban;
    item.position = ItemPosition::canvas(size.width / 2, size.height / 2); // the box spans (0, 0) to the size
    item.size = ItemSize{size.width, size.height};
    item.rotation = 0;
    item.scale = 1;
    // KanbanContent::ofItem looks for this same key, so the two must change together.
    item.source = JSONObject{{QStringLiteral("kanban"), widget.jsonValue()}};

    Board board;
    board.schemaVersion = 1;
    board.sourceBoardID = uuidText(QUuid::createUuid());
    board.title = title;
    board.items.push_back(std::move(item));
    return board;
}

} // namespace zuvo
