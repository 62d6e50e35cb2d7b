/*
 * Changes the title outside the undo history; an equal title returns early, without a board copy,
 * revision or save.
 */
#include "core/Document/BoardDocument.h"

namespace zuvo {

void BoardDocument::retitle(const QString& title)
{
    if (board_.get().title == title)
        return;
    board_.edit().title = title;
    bumpRevision();
    markDirty();
    emit boardChanged(BoardChange::ofTitle());
}

} // namespace zuvo
