#pragma once
// Text search over a board for the find bar: the ids of the items and connectors
// whose visible text contains a query, ignoring case and diacritics, in reading
// order (top to bottom, then left to right). A pure function of its inputs.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Model/Board.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

// `layouts` and `connectorPaths` are those of the board's current CanvasLayout;
// a matching item with neither a layout nor a non-empty path is left out.
std::vector<std::int64_t> searchBoardText(const QString& query, const Board& board, const LayoutMap& layouts,
                                          const ConnectorPathMap& connectorPaths);

// A matching item or connector and where it stands in reading order.
struct SearchMatch {
    std::int64_t id;
    Point point;
};

// The reading-order point of an id: the top-left corner of its item's rotated
// box, or the first point of its connector's path; none with neither.
std::optional<Point> searchPoint(std::int64_t id, const LayoutMap& layouts, const ConnectorPathMap& connectorPaths);
// Top to bottom, then left to right, then by id; a coordinate that is not a
// number (a layout under a parent of scale 0) sorts after every number.
bool readsBefore(const SearchMatch& a, const SearchMatch& b);
// The ids of the matches sorted by readsBefore.
std::vector<std::int64_t> idsInReadingOrder(std::vector<SearchMatch> matches);

// The form both sides of a board's find are compared in: no-break spaces as
// spaces, canonically decomposed, combining marks removed, case-folded. The find
// looks for words in what a board shows, typed as they come to hand: "ete"
// finds "Été". (The library's search of titles keeps accents:
// foldedForTitleSearch.)
QString foldedForBoardSearch(QStringView text);
// A find query in the form the board's text is searched for: no-break spaces as
// spaces, trimmed, folded; empty when nothing is to be found (a query of blanks,
// or of combining marks alone, which fold to nothing and find nothing rather
// than everything).
QString normalizedNeedle(const QString& query);

} // namespace zuvo
