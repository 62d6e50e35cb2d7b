#pragma once
// How much of an item's text its label can ever show: the label lays out
// lines only down to its box, so the text beyond is read, built and laid out
// for nothing. A note of a million letters is read as far as its box holds.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/ItemKind.h"
#include "core/Model/Items/ResolvedStyle.h"

#include <QtGlobal>

namespace zuvo {

// The characters of text that the label of an item of `kind` placed at
// `layout` and drawn with `style` may show at most, at any zoom, with a
// margin: as many as the box holds of ordinary glyphs (none narrower than a
// fifth of their size, lines at least as tall as it) at the smallest size
// the text can take (a sticky note's fitting goes down to 6 points), twice
// over. A frame shows its title on one line above it; a text item shows the
// lines that overflow its box too. Very large when the box or the size is
// not a usable number.
qsizetype shownTextCharacters(ItemKind kind, const ItemLayout& layout, const ResolvedStyle& style);

} // namespace zuvo
