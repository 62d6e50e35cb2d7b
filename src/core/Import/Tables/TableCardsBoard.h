#pragma once
// Lays out the cards of a pasted table as a new board: one white frame per
// status, side by side from the origin, each holding its cards as sticky notes
// stacked from the top, coloured by priority.
#include "core/Import/Tables/TableCard.h"
#include "core/Model/Board.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

// Statuses keep the order of their first card, except "No status", which goes
// last. Ids run 1, 2, 3, ... over the item list; every call makes new UUIDs.
Board boardFromTableCards(const std::optional<QString>& title, const std::vector<TableCard>& cards);

// The heading as a bold first paragraph, then one paragraph per body and
// detail line.
QString tableCardHTML(const TableCard& card);

} // namespace zuvo
