#pragma once
// The whole content of one board, as stored in board.json.
#include "core/Model/BoardItem.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zuvo {

struct Board {
    std::int64_t schemaVersion = 1;
    QString sourceBoardID;
    QString title;
    std::optional<QString> team;
    std::optional<QString> sourceParentID;
    std::optional<QString> createdAt;      // kept as given, never parsed
    std::optional<QString> lastModifiedAt; // kept as given, never parsed
    std::vector<BoardItem> items;          // drawing order

    // Number of items per kind (connectors under their own kind).
    std::map<QString, std::int64_t> kindCounts() const;

    bool operator==(const Board&) const = default;
};

} // namespace zuvo
