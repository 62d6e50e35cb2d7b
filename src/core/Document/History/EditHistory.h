#pragma once
// The undo and redo stacks of one open board. Recording keeps the newest 200
// edits and empties the redo stack; undo and redo themselves are operations of
// the board document, which moves edits between the stacks.
#include "core/Document/History/BoardEdit.h"

#include <cstddef>
#include <deque>

namespace zuvo {

struct EditHistory {
    static constexpr std::size_t maxUndoEdits = 200;

    std::deque<BoardEdit> undoStack; // oldest first, newest last
    std::deque<BoardEdit> redoStack; // newest last

    // Appends the edit, drops the oldest beyond 200 and empties the redo stack.
    void record(BoardEdit edit);

    bool canUndo() const { return !undoStack.empty(); }
    bool canRedo() const { return !redoStack.empty(); }
};

} // namespace zuvo
