#pragma once
// Sizes the boards pane derives from its measured content width: the grid's
// column count and the list's optional columns, and the selection step of an
// arrow key.
#include <optional>

namespace zuvo {

// Which optional columns the list shows.
struct LibraryColumns {
    bool showsSpace = true;      // content width at least 520
    bool showsLastOpened = true; // content width at least 680
    bool operator==(const LibraryColumns&) const = default;
};

inline constexpr double libraryInitialContentWidth = 800;

// floor((width + 16) / 216), at least 1; a width that is not finite gives 1.
int libraryGridColumnCount(double contentWidth);
LibraryColumns libraryColumns(double contentWidth);

enum class LibraryArrowKey { up, down, left, right };

// The step of the selection cursor: a row of the grid for up and down, one
// tile for left and right; one row of the list for up and down and nothing
// for left and right.
std::optional<int> libraryArrowStep(LibraryArrowKey key, bool grid, int columnCount);

} // namespace zuvo
