#pragma once
// Text search over a board for the find bar: the ids of the items and connectors
// whose visible text contains a query, ignoring case and diacritics, in reading
// order (top to bottom, then left to right). A pure function of its inputs.
#include "core/Document/CanvasLayout.h"
#include "core/Model/Board.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zuvo {

// `layouts` and `connectorPaths` are those of the board's current CanvasLayout;
// a matching item with neither a layout nor a non-empty path is left out.
std::vector<std::int64_t> searchBoardText(const QString& query, const Board& board,
                                          const LayoutMap& layouts,
                                          const ConnectorPathMap& connectorPaths);

// The form both sides of a search are compared in: no-break spaces as spaces,
// canonically decomposed, combining marks removed, case-folded.
QString foldedForSearch(QStringView text);

} // namespace zuvo
