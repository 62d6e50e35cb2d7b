/*
 * Records an edit, sharing storage with the previous newest one while that is still at the stack's
 * back.
 */
#include "core/Document/History/EditHistory.h"

namespace zuvo {

void EditHistory::record(BoardEdit edit)
{
    edit.shareStorage(undoStack.empty() ? nullptr : &undoStack.back());
    undoStack.push_back(std::move(edit));
    while (undoStack.size() > maxUndoEdits)
        undoStack.pop_front();
    redoStack.clear();
}

} // namespace zuvo
