#pragma once
// The small picture that follows the pointer while boards are dragged: the
// board's icon and title (or how many boards go) on a rounded plate, so the
// space rows under it stay in sight.
#include <QPixmap>
#include <QUuid>

namespace zuvo {

struct LibraryDragImage {
    static constexpr int height = 32;
    static constexpr int maximumWidth = 240;

    // The picture for a drag of `count` boards, the board under the pointer first.
    static QPixmap make(const QUuid& id, const QString& title, int count, qreal devicePixelRatio);
    // The text the plate shows: the whole title where it fits the widest
    // plate, else cut with an ellipsis; for several boards their count.
    static QString shownText(const QString& title, int count);
    // Where the pointer holds it: just above its leading end, so the pointer's
    // tip, not the picture, is over the row that takes the drop.
    static QPoint hotSpot() { return {-12, -12}; }
};

} // namespace zuvo
