#pragma once
// Realistic boards of any size for benchmarks. For 10,000 items: about 6,000
// sticky notes, texts and shapes with rich-text HTML and Miro style keys, 300
// frames nested up to three deep, 2,000 connectors (a third curved, a fifth with
// waypoints, most attached to items), 500 cropped images, 50 tables of 20 cells
// and a few freehand strokes and unknown widgets; other sizes scale in proportion.
// The same count and seed always give the same board.
#include "core/Model/Board.h"

namespace zuvo {

Board generateBoard(int itemCount, unsigned seed);

} // namespace zuvo
