#pragma once
// What one change of an open board touched, as its document announces it: an
// edit made, undone or redone, a live step of a gesture, or a new title; the
// ids of the items it replaced, added and removed (each ascending, unique).
#include <cstdint>
#include <vector>

namespace zuvo {

class BoardEdit;

struct BoardChange {
    enum class Kind {
        edit,  // an edit applied forwards or backwards (made, undone, redone)
        live,  // items replaced during a gesture, without history
        title, // the board's title; no item changed
    };

    Kind kind = Kind::edit;
    std::vector<std::int64_t> changed;
    std::vector<std::int64_t> added;
    std::vector<std::int64_t> removed;

    // The items an edit touches; applied backwards, what it added is removed
    // and what it removed comes back.
    static BoardChange ofEdit(const BoardEdit& edit, bool forward);
    // Items replaced in place during a gesture.
    static BoardChange ofLive(std::vector<std::int64_t> replaced);
    static BoardChange ofTitle() { return BoardChange{Kind::title, {}, {}, {}}; }

    bool operator==(const BoardChange&) const = default;
};

} // namespace zuvo
