/*
 * Paints a row of equal segments and turns clicks and keys into a choice. Both go through
 * choose(), which updates current_ by way of setCurrentIndex() and then emits segmentChosen();
 * code that calls setCurrentIndex() directly causes no signal. Painting and hit testing share
 * segmentRect(), so what is drawn and what can be clicked stay in step. hovered_ is -1 while the
 * pointer is over no segment.
 */
#include "ui/Style/SegmentedControl.h"

#include "ui/Style/KeyboardFocus.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/SegmentedControlAccessible.h"
#include "ui/Style/Typography.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zuvo {

namespace {

constexpr int segmentHeight = 28;
constexpr int segmentPadding = 12;
constexpr int inset = 2;

} // namespace

SegmentedControl::SegmentedControl(QStringList titles, QWidget* parent) : QWidget(parent), titles_(std::move(titles))
{
    setFont(Typography::bodySemibold().font);
    // Without tracking, moves arrive only while a button is held, and hovering would not show.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // A static initializer runs once, so the factory is installed with the first control and not
    // again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&SegmentedControlAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void SegmentedControl::choose(int index)
{
    if (index < 0 || index >= titles_.size())
        return;
    // Does nothing for the segment that is already current, yet the signal below is still sent.
    // Receivers can read the new currentIndex().
    setCurrentIndex(index);
    emit segmentChosen(index);
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index == current_ || index < 0 || index >= titles_.size())
        return;
    current_ = index;
    update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // Names the state that changed, not its new value; a reader asks the interface for that.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& title : titles_)
        width = std::max(width, metrics.horizontalAdvance(title) + 2 * segmentPadding);
    // The widest title sets the width of all segments. Titles 40 and 60 wide give 60 + 24 = 84
    // each, so the control is 2 * 84 + 4 = 172 by 32.
    return {int(titles_.size()) * width + 2 * inset, segmentHeight + 2 * inset};
}

QRect SegmentedControl::segmentRect(int index) const
{
    // At least 1, so a control without titles does not divide by zero.
    const int count = std::max<int>(1, int(titles_.size()));
    // Whole pixels only: a width of 176 with three segments gives 172 / 3 = 57, and the pixel left
    // over at the right belongs to no segment.
    const int width = (this->width() - 2 * inset) / count;
    return {inset + index * width, inset, width, height() - 2 * inset};
}

int SegmentedControl::segmentAt(QPoint point) const
{
    for (int i = 0; i < titles_.size(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteQColor(PaletteColor::panel));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    painter.setFont(font());
    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        if (i == current_) {
            painter.setPen(QPen(paletteQColor(PaletteColor::border), 1));
            painter.setBrush(paletteQColor(PaletteColor::surface));
            // Half a pixel inwards, so the 1 pixel border falls inside the segment and stays
            // sharp.
            painter.drawRoundedRect(segment.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        } else if (i == hovered_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(paletteQColor(PaletteColor::selected));
            painter.drawRoundedRect(segment, 6, 6);
        }
        painter.setPen(paletteQColor(i == current_ ? PaletteColor::ink : PaletteColor::inkSecondary));
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, titles_[i]);
        if (i == current_ && hasFocus())
            paintFocusRing(painter, segment, 7);
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->position().toPoint());
    if (index < 0 || event->button() != Qt::LeftButton)
        return;
    choose(index);
}

void SegmentedControl::mouseMoveEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
}

void SegmentedControl::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update();
}

} // namespace zuvo

namespace zuvo {

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int last = int(titles_.size()) - 1;
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        next = std::max(0, current_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        next = std::min(last, current_ + 1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // At either end the arrows give the current index again, and nothing is signalled: Left at 0
    // gives max(0, -1) = 0. Without titles `last` is -1, which choose() rejects.
    if (next != current_)
        choose(next);
    // Accepted even when nothing changed, so an arrow at the end does not go on to the parent
    // widget.
    event->accept();
}

void SegmentedControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SegmentedControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace zuvo
