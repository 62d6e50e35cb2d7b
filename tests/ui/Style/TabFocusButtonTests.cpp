#include "ui/Style/TabFocusButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QKeySequence>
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
    const struct {
        Qt::Key key;
        bool autoRepeat;
        int clicks;
    } cases[] = {
        {Qt::Key_Return, false, 1}, {Qt::Key_Enter, false, 1}, {Qt::Key_Space, false, 1},
        {Qt::Key_Return, true, 0},  {Qt::Key_Enter, true, 0},  {Qt::Key_A, false, 0},
        {Qt::Key_Escape, false, 0},
    };
    for (const auto& c : cases) {
        Button button;
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);
        EXPECT_EQ(clicked.count(), c.clicks) << QKeySequence(c.key).toString().toStdString() << " repeat "
                                             << c.autoRepeat;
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
    ASSERT_FALSE(accessible.actionNames().isEmpty());
    EXPECT_EQ(accessible.actionNames().front(), QAccessibleActionInterface::pressAction());
    accessible.doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}
