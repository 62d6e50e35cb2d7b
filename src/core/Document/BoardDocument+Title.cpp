#include "core/Document/BoardDocument.h"

namespace zuvo {

void BoardDocument::retitle(const QString& title)
{
    if (board_.title == title)
        return;
    board_.title = title;
    bumpRevision();
    markDirty();
    emit boardChanged(BoardChange::ofTitle());
}

} // namespace zuvo
