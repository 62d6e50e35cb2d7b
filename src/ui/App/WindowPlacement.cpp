/*
 * Fits window frames onto screens: areaFor picks the area, and clampedToArea, which centredOver
 * also ends with, shrinks and moves the frame into it.
 */
#include "ui/App/WindowPlacement.h"

#include <QString>

#include <algorithm>

namespace zuvo {

QRect WindowPlacement::clampedToArea(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    // Shrinking first keeps each clamp's upper bound from falling below its lower one. A frame 800
    // wide at x 1800, in an area 1920 wide starting at 0, lands at 1120.
    const QSize size(std::min(frame.width(), area.width()), std::min(frame.height(), area.height()));
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect WindowPlacement::areaFor(const QRect& frame, const QString& screenName, const std::vector<Screen>& screens)
{
    if (screens.empty())
        return {};
    for (const Screen& screen : screens)
        if (!screenName.isEmpty() && screen.name == screenName)
            return screen.available;
    const Screen* best = &screens.front();
    qint64 bestOverlap = 0;
    for (const Screen& screen : screens) {
        const QRect overlap = screen.available.intersected(frame);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        // Strictly greater, so a tie keeps the earlier screen and no overlap at all leaves the
        // first.
        if (area > bestOverlap) {
            bestOverlap = area;
            best = &screen;
        }
    }
    return best->available;
}

QRect WindowPlacement::centredOver(const QSize& size, const QRect& over, const QRect& area)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(over.center());
    return clampedToArea(frame, area);
}

} // namespace zuvo
