#pragma once
// Realistic boards of any size for benchmarks. For 10,000 items: about 6,000
// sticky notes, texts and shapes with rich-text HTML and Miro style keys, 300
// frames nested up to three deep, 2,000 connectors (a third curved, a fifth with
// waypoints, most attached to items), 500 cropped images, 50 tables of 20 cells
// and a few freehand strokes and unknown widgets; other sizes scale in proportion.
// The same count, seed and spread always give the same board.
#include "core/Model/Board.h"

namespace zuvo {

// How far connectors reach.
enum class ConnectorSpread {
    // As on real boards: most connectors join items in the same frame or within
    // a few hundred points of each other, with waypoints between their ends; a
    // few cross the board.
    local,
    // Ends and waypoints picked anywhere on the board, so that most connectors
    // are thousands of points long and cross every view: a worst case.
    anywhere,
};

Board generateBoard(int itemCount, unsigned seed, ConnectorSpread spread = ConnectorSpread::local);

} // namespace zuvo
