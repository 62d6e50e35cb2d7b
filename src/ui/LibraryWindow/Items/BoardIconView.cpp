/*
 * Draws a board's symbol from its id and missing flag through one static routine, shared by the
 * widget's paint event and by callers that have only a painter.
 */
#include "ui/LibraryWindow/Items/BoardIconView.h"

#include "core/LibraryWindow/BoardIconStyle.h"
#include "ui/Style/AppIcon.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QPainter>

#include <cmath>

namespace zuvo {

BoardIconView::BoardIconView(const QUuid& id, bool isMissing, double size, QWidget* parent)
    : QWidget(parent), id_(id), isMissing_(isMissing), size_(size)
{
    setAccessibleName(QString());
    // Mouse events pass through to the widget underneath, so a click on the symbol counts as one
    // on its surroundings.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BoardIconView::setBoard(const QUuid& id, bool isMissing)
{
    if (id == id_ && isMissing == isMissing_)
        return;
    id_ = id;
    isMissing_ = isMissing;
    update();
}

void BoardIconView::paint(QPainter& painter, const QRectF& rect, const QUuid& id, bool isMissing, double size)
{
    const BoardIconContent content = boardIconContent(id, isMissing);
    AppIcon::paint(painter, rect, content.symbol, boardIconQColor(content.color), size);
}

QSize BoardIconView::sizeHint() const
{
    // Leaves a quarter more room than the symbol and rounds up: 16 gives 20, and 17 gives 21.25,
    // hence 22.
    const int side = static_cast<int>(std::ceil(size_ * 1.25));
    return {side, side};
}

void BoardIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, rect(), id_, isMissing_, size_);
}

} // namespace zuvo
