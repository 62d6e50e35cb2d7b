#pragma once
// The star toggle of grid cards and list rows: "starred" in yellow for a
// starred board, "star" in ink otherwise, in a 24-pixel square. The cards and
// rows are painted, so the button is a painted square with its help text and
// its action; a click stars or unstars that board alone, whatever is selected.
#include <QRect>
#include <QString>
#include <QUuid>

class QPainter;

namespace zuvo {

class LibraryViewModel;

struct BoardStarButton {
    BoardStarButton() = delete;

    static constexpr int side = 24;

    static void paint(QPainter& painter, const QRect& rect, bool isStarred);
    // "Remove Star" or "Add Star".
    static QString toolTip(bool isStarred);
    // "Remove star from <title>" or "Star <title>".
    static QString accessibleName(bool isStarred, const QString& title);
    static void toggle(LibraryViewModel& viewModel, const QUuid& board);
};

} // namespace zuvo
