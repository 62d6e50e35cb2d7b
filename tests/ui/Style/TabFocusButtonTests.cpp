/*
 * Counts clicked signals to check how a TabFocusButton answers keys, the mouse and accessibility
 * actions. The key test runs a shared table of cases, while the focus test first needs a shown,
 * active window. The accessibility test presses the button through its interface, with no input
 * event.
 */
#include "ui/Style/TabFocusButton.h"

#include "KeyPressCases.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// A TabFocusButton that paints nothing of its own.
class Button final : public TabFocusButton {
public:
    using TabFocusButton::TabFocusButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

TEST(TabFocusButton, ReturnEnterAndSpacePressItOncePerPressOfTheKey)
{
    for (const test::KeyPressCase& c : test::keyPressCases) {
        // A new button for each case keeps pressed state and clicks of one case out of the next
        // one's count.
        Button button;
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        test::pressKey(button, c.key, c.autoRepeat);
        EXPECT_EQ(clicked.count(), c.clicks) << c.describe();
    }
}

TEST(TabFocusButton, TabReachesItAndAClickLeavesTheFocusWhereItWas)
{
    QWidget window;
    auto* other = new Button(&window);
    auto* button = new Button(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // A widget has focus only while its window is active, so hasFocus() below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    other->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST(TabFocusButton, ItsAccessibleInterfaceIsAButtonThatPresses)
{
    Button button;
    TabFocusButtonAccessible accessible(&button);
    EXPECT_EQ(accessible.role(), QAccessible::Button);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // Stops the test on an empty list, on which front() is undefined.
    ASSERT_FALSE(accessible.actionNames().isEmpty());
    EXPECT_EQ(accessible.actionNames().front(), QAccessibleActionInterface::pressAction());
    // No event loop runs before the count is read, so the click has to happen within this call.
    accessible.doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}
