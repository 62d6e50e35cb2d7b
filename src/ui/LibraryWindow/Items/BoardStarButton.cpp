/*
 * Supplies the look, texts and action of a star that has no widget of its own. Nothing is stored:
 * the caller passes the starred flag each time, and toggle changes only the view model, without
 * repainting anything itself.
 */
#include "ui/LibraryWindow/Items/BoardStarButton.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/LibraryWindowText.h"
#include "ui/Style/AppIcon.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

namespace zuvo {

void BoardStarButton::paint(QPainter& painter, const QRect& rect, bool isStarred)
{
    if (isStarred)
        AppIcon::paint(painter, rect, QStringLiteral("starred"), systemYellow(), 17);
    else
        AppIcon::paint(painter, rect, QStringLiteral("star"), libraryColor(PaletteColor::ink), 17);
}

QString BoardStarButton::toolTip(bool isStarred) { return starButtonToolTip(isStarred); }

QString BoardStarButton::accessibleName(bool isStarred, const QString& title)
{
    return starButtonAccessibleName(isStarred, title);
}

// A set of one id limits the call to this board.
void BoardStarButton::toggle(LibraryViewModel& viewModel, const QUuid& board) { viewModel.toggleStar({board}); }

} // namespace zuvo
