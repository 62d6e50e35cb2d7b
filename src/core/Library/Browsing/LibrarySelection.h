#pragma once
// The boards pane's selection: the selected ids, the anchor a Shift range
// starts from, and the cursor keyboard moves start from. Operations take the
// displayed order (the ids of LibraryQuery::apply).
#include <QSet>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

struct LibrarySelection {
    enum class Mode {
        replace, // a plain click
        toggle,  // a Ctrl-click: adds or removes one board
        extend,  // a Shift-click: the range from the anchor
    };

    QSet<QUuid> ids;
    std::optional<QUuid> anchor;
    std::optional<QUuid> cursor;

    void select(const QUuid& id, Mode mode, const std::vector<QUuid>& order);
    // An arrow key: step the cursor through the order, extending the range from
    // the anchor when asked to.
    void moveCursor(std::int64_t step, bool extend, const std::vector<QUuid>& order);

    bool operator==(const LibrarySelection&) const = default;
};

} // namespace zuvo
