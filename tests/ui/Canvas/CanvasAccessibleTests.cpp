#include "ui/Canvas/CanvasAccessible.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/RichText/RichText.h"
#include "support/BoardBuilders.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

BoardItem withText(BoardItem item, const char* html)
{
    item.text = QString::fromUtf8(html);
    return item;
}

} // namespace

TEST(CanvasAccessible, AnItemReadsItsKindAndItsPlainText)
{
    const struct {
        BoardItem item;
        const char* label;
    } cases[] = {
        {withText(test::noteAt(1, 0, 0), "<p>Buy <b>milk</b></p>"), "Sticky note, Buy milk"},
        {withText(test::frameAt(2, 0, 0, 100, 100), "<p>Ideas</p>"), "Frame, Ideas"},
        {test::canvasItem(3, QStringLiteral("image"), 0, 0), "Image"},
        {withText(test::canvasItem(4, QStringLiteral("shape"), 0, 0), "<p></p>"), "Shape"},
        {withText(test::canvasItem(5, QStringLiteral("text"), 0, 0), "<p>Two</p><p>lines</p>"), "Text, Two lines"},
        {test::connectorBetween(6, 1, 2), "Connector"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanvasAccessible::itemLabel(c.item), QString::fromUtf8(c.label)) << c.label;
}

TEST(CanvasAccessible, AHugeTextReadsOnlyTheBeginningOfItsName)
{
    const qsizetype limit = CanvasAccessible::nameCharacters;
    const QString word = QString("abcdefghij").repeated(30000);
    const QString prose = QString("plan the   launch ").repeated(60000);
    const struct {
        QString html;
        QString label;
    } cases[] = {
        {"<p>" + word + "</p>", "Sticky note, " + word.left(limit) + QChar(0x2026)},
        {"<p>" + prose + "</p>", "Sticky note, " + prose.left(limit).simplified() + QChar(0x2026)},
        {"<p>" + word.left(limit) + "</p><p>  </p>", "Sticky note, " + word.left(limit)}, // nothing more to read
    };
    for (const auto& c : cases) {
        const std::uint64_t before = RichText::charactersRead();
        const QString label = CanvasAccessible::itemLabel(withText(test::noteAt(1, 0, 0), c.html.toUtf8().constData()));
        EXPECT_EQ(label, c.label);
        EXPECT_LT(RichText::charactersRead() - before, std::uint64_t(16 * limit + 8192));
    }
}

TEST(CanvasAccessible, TheSelectedItemsAreTheCanvasChildrenAndTheOneSelectedHasTheFocus)
{
    Board board;
    board.items = {withText(test::noteAt(1, 0, 0), "<p>One</p>"), withText(test::noteAt(2, 200, 0), "<p>Two</p>"),
                   withText(test::noteAt(3, 400, 0), "<p>Three</p>")};
    BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(&document, {});
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_EQ(canvas->childCount(), 0);

    const struct {
        IDSet selection;
        QStringList names;
        bool focusedChild;
    } steps[] = {
        {{2}, {"Sticky note, Two"}, true},
        {{3, 1}, {"Sticky note, One", "Sticky note, Three"}, false},
        {{}, {}, false},
    };
    for (const auto& step : steps) {
        document.setSelection(step.selection);
        QStringList names;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* item = canvas->child(i);
            ASSERT_NE(item, nullptr);
            names << item->text(QAccessible::Name);
            EXPECT_TRUE(item->state().selected);
            EXPECT_EQ(item->parent(), canvas);
            EXPECT_EQ(canvas->indexOfChild(item), i);
            EXPECT_TRUE(view.rect().translated(view.mapToGlobal(QPoint(0, 0))).contains(item->rect().center()));
        }
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(canvas->focusChild() != nullptr, step.focusedChild);
        if (step.focusedChild) {
            EXPECT_TRUE(canvas->focusChild()->state().focused);
        }
    }
}
