// The find bar over the find model: the field, the counter, the buttons and
// the keyboard of the field.
#include "ui/BoardWindow/Find/BoardFindBar.h"

#include "BoardWindowTestSupport.h"
#include "core/BoardWindow/Find/BoardFindViewModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

// Checks the find bar against a real find model and a board of four notes. Text typed into the
// field becomes the model's query, and the model's position among the results comes back as the
// counter text and the state of the buttons. Three notes hold "apple" in some letter case, so
// stepping through that search wraps around after three results. The bar exists before the board
// is presented to the model.
class FindBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = notesDocument({textNote(1, 0, 0, "apple pie"), textNote(2, 0, 200, "apple tart"),
                                  textNote(3, 0, 400, "Apple juice"), textNote(4, 0, 600, "pear")});
        bar = std::make_unique<BoardFindBar>(model, [this] { ++closes; });
        model.present(*document);
    }

    std::unique_ptr<BoardDocument> document;
    // Declared after the document and before the bar: members are destroyed in reverse order, so
    // the bar goes before the model it was built on.
    BoardFindViewModel model;
    std::unique_ptr<BoardFindBar> bar;
    int closes = 0;
};

} // namespace

TEST_F(FindBarTest, TypingSearchesAndTheCounterAndButtonsFollow)
{
    EXPECT_EQ(bar->field()->placeholderText(), QStringLiteral("Find on board"));
    EXPECT_EQ(bar->counter()->text(), QString());
    EXPECT_FALSE(bar->nextButton()->isEnabled());
    EXPECT_FALSE(bar->previousButton()->isEnabled());

    QTest::keyClicks(bar->field(), "apple");
    EXPECT_EQ(model.query(), QStringLiteral("apple"));
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("1 of 3"));
    EXPECT_TRUE(bar->nextButton()->isEnabled());
    bar->nextButton()->click();
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("2 of 3"));
    // From 2 of 3 the first click goes back to 1 and the second wraps to 3.
    bar->previousButton()->click();
    bar->previousButton()->click();
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("3 of 3"));

    // Spaces count as a search that finds nothing, so the counter reads "No results", while the
    // untouched field above left it empty.
    bar->field()->setText(QStringLiteral("   "));
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("No results"));
    EXPECT_FALSE(bar->nextButton()->isEnabled());
    EXPECT_EQ(bar->counter()->textFormat(), Qt::PlainText);
}

TEST_F(FindBarTest, ReturnStepsForwardShiftReturnBackAndEscapeCloses)
{
    bar->field()->setText(QStringLiteral("apple"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(model.index(), 1);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    QTest::keyClick(bar->field(), Qt::Key_Return); // wraps to the first
    EXPECT_EQ(model.index(), 0);
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(model.index(), 2);
    // A held key repeats.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
    // The last constructor argument marks the event as an auto-repeat. It steps on from index 2
    // and wraps to 0.
    QCoreApplication::sendEvent(bar->field(), &repeat);
    EXPECT_EQ(model.index(), 0);

    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    bar->closeButton()->click();
    EXPECT_EQ(closes, 2);
}

TEST_F(FindBarTest, TheFieldShowsTheModelsQueryAndTakesFocusOnRequest)
{
    QWidget window;
    bar->setParent(&window);
    window.show();
    model.setQuery(QStringLiteral("pear"));
    EXPECT_EQ(bar->field()->text(), QStringLiteral("pear"));
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("1 of 1"));
    auto* other = new QLineEdit(&window);
    other->setFocus();
    model.present(*document);
    // A window that is not active gives none of its widgets the real focus, so the window's own
    // focus widget is accepted too.
    EXPECT_TRUE(bar->field()->hasFocus() || QApplication::focusWidget() == bar->field()
                || window.focusWidget() == bar->field());
    EXPECT_EQ(bar->nextButton()->toolTip(), QStringLiteral("Next result (Ctrl+G)"));
    EXPECT_EQ(bar->previousButton()->toolTip(), QStringLiteral("Previous result (Ctrl+Shift+G)"));
    EXPECT_EQ(bar->closeButton()->toolTip(), QStringLiteral("Close (Esc)"));
    // The window deletes its children at the end of the test and the fixture's unique_ptr owns the
    // bar as well, so the bar must leave the window first or it would be deleted twice.
    bar->setParent(nullptr);
}
