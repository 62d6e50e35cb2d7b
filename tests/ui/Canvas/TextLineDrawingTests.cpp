// A text layout laid out on one thread (a canvas worker) is drawn by others
// with font engines of their own, never with those of the thread that laid it
// out, which goes on shaping other text with them.
#include "ui/Canvas/Text/TextLineDrawing.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace zuvo {
namespace {

// The engine the layout's first item is drawn with next, and the one the
// calling thread's own font cache holds for it.
struct Engines {
    QFontEngine* layout = nullptr;
    QFontEngine* own = nullptr;
};

Engines enginesAfterDrawing(const QTextLayout& layout)
{
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawTextLine(painter, layout, 0, QPointF(0, 0));
    painter.end();
    const QScriptItem& item = layout.engine()->layoutData->items.at(0);
    return {layout.engine()->fontEngine(item), QFontPrivate::get(layout.font())->engineForScript(item.analysis.script)};
}

TEST(TextLineDrawing, EachThreadDrawsALayoutWithItsOwnEngines)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    QTextLayout layout(QStringLiteral("Shaped on one thread, drawn on others"), font);
    // The thread that lays the layout out lives on until the end, as the
    // canvas workers do, and so do its engines.
    std::promise<void> laidOut;
    std::promise<void> finished;
    std::thread shaper([&] {
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        laidOut.set_value();
        finished.get_future().wait();
    });
    laidOut.get_future().wait();

    const Engines onMain = enginesAfterDrawing(layout);
    Engines onOther;
    std::thread([&] { onOther = enginesAfterDrawing(layout); }).join();
    // And back: the main thread takes its own again.
    const Engines onMainAgain = enginesAfterDrawing(layout);
    finished.set_value();
    shaper.join();

    ASSERT_NE(onMain.own, nullptr);
    EXPECT_EQ(onMain.layout, onMain.own);
    EXPECT_EQ(onOther.layout, onOther.own);
    EXPECT_NE(onOther.own, onMain.own); // each thread has engines of its own
    EXPECT_EQ(onMainAgain.layout, onMain.own);
}

} // namespace
} // namespace zuvo
