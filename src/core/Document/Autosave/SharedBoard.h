#pragma once
// The board a document edits, shared with the snapshots its saves take. A
// snapshot is a pointer to the board as it stands, so taking one costs nothing
// however many items the board holds; the document copies the board only when
// it changes it while a snapshot still holds it (a save under way), and the
// snapshot's copy is then freed by whoever lets it go last.
#include "core/Model/Board.h"

#include <memory>

namespace zuvo {

class SharedBoard {
public:
    explicit SharedBoard(Board board) : board_(std::make_shared<Board>(std::move(board))) {}

    const Board& get() const { return *board_; }
    // The board as it stands now, unchanged for as long as it is held.
    std::shared_ptr<const Board> snapshot() const { return board_; }
    // The board to change in place: a copy of its own first when a snapshot
    // still holds it. References into the board taken before are not to be
    // used after this call.
    Board& edit();

private:
    std::shared_ptr<Board> board_;
};

} // namespace zuvo
