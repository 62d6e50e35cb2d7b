#include "core/Document/Autosave/SharedBoard.h"

#include <atomic>

namespace zuvo {

Board& SharedBoard::edit()
{
    if (board_.use_count() != 1) {
        board_ = std::make_shared<Board>(*board_);
        return *board_;
    }
    // The last snapshot was let go, perhaps just now on a save's thread:
    // what it read of the board happens before the change made here.
    std::atomic_thread_fence(std::memory_order_acquire);
    return *board_;
}

} // namespace zuvo
