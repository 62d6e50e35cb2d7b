#pragma once
// The board text search of the find bar, remembering the folded text of every
// item between searches: after an edit only the items whose text changed are
// parsed and folded again, so searching a large board again after each edit
// stays cheap. Gives exactly what `searchBoardText` gives for the same inputs.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Model/Board.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zuvo {

class BoardTextSearchCache {
public:
    std::vector<std::int64_t> search(const QString& query, const Board& board, const LayoutMap& layouts,
                                     const ConnectorPathMap& connectorPaths);

private:
    // Where an item's searchable text comes from.
    enum class Source : std::uint8_t { none, caption, text };

    struct Entry {
        std::int64_t id = 0;
        Source source = Source::none;
        QString raw;    // the HTML the text was read from
        QString folded; // its plain text, folded for comparison
    };

    // The entry of the item, reused from the last search when its source is unchanged.
    Entry entryFor(const BoardItem& item, std::size_t position);

    std::vector<Entry> entries_;                         // by position in the last board searched
    std::unordered_map<std::int64_t, std::size_t> byID_; // built only when positions moved
    bool byIDBuilt_ = false;
};

} // namespace zuvo
