#include "ui/Canvas/Text/TextLineDrawing.h"

#include "ui/Canvas/Scene/QtInternals.h"

#include <QPainter>
#include <QTextLayout>
#include <QtGui/private/qtextengine_p.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace zuvo {

namespace {

// One of a few locks for each layout: layouts outnumber threads by far, so
// two layouts rarely share one while both are drawn.
std::mutex& lockFor(const QTextLayout& layout)
{
    static std::array<std::mutex, 64> locks;
    return locks[(reinterpret_cast<std::uintptr_t>(&layout) / alignof(QTextLayout)) % locks.size()];
}

} // namespace

void drawTextLine(QPainter& painter, const QTextLayout& layout, int line, const QPointF& origin)
{
    const std::lock_guard lock(lockFor(layout));
    if (QtInternals::usable())
        layout.engine()->resetFontEngineCache();
    layout.lineAt(line).draw(&painter, origin);
}

} // namespace zuvo
