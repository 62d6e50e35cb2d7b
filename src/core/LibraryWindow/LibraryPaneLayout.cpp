/*
 * Turns a content width into column choices and an arrow key into a signed step through the
 * boards.
 */
#include "core/LibraryWindow/LibraryPaneLayout.h"

#include <cmath>

namespace zuvo {

int libraryGridColumnCount(double contentWidth)
{
    // NaN would fail both range checks below and reach the int conversion, which is undefined for
    // it.
    if (!std::isfinite(contentWidth))
        return 1;
    // A width of 632 gives 648 / 216 = 3 columns; 631 falls just short and gives 2.
    const double columns = std::trunc((contentWidth + 16) / 216);
    // Checked before the conversion: a huge width must not overflow the int.
    if (columns < 1)
        return 1;
    if (columns > 10000)
        return 10000;
    return static_cast<int>(columns);
}

LibraryColumns libraryColumns(double contentWidth) { return {contentWidth >= 520, contentWidth >= 680}; }

std::optional<int> libraryArrowStep(LibraryArrowKey key, bool grid, int columnCount)
{
    switch (key) {
    case LibraryArrowKey::up:
        return grid ? -columnCount : -1;
    case LibraryArrowKey::down:
        return grid ? columnCount : 1;
    case LibraryArrowKey::left:
        return grid ? std::optional<int>(-1) : std::nullopt;
    case LibraryArrowKey::right:
        return grid ? std::optional<int>(1) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace zuvo
