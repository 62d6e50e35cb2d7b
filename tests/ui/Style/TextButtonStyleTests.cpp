// The keyboard side of the filled and outlined text buttons.
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

void press(QWidget& target, Qt::Key key, bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &press);
    QCoreApplication::sendEvent(&target, &release);
}

} // namespace

TEST(TextButtonStyle, ReturnEnterAndSpacePressItOncePerPressOfTheKey)
{
    const struct {
        Qt::Key key;
        bool autoRepeat;
        int clicks;
    } cases[] = {
        {Qt::Key_Return, false, 1}, {Qt::Key_Enter, false, 1}, {Qt::Key_Space, false, 1},
        {Qt::Key_Return, true, 0},  {Qt::Key_Enter, true, 0},  {Qt::Key_A, false, 0},
    };
    for (const auto& c : cases) {
        for (const bool filled : {false, true}) {
            QPushButton button(QStringLiteral("Import board"));
            if (filled)
                FilledButtonStyle::apply(button);
            else
                OutlinedButtonStyle::apply(button);
            EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
            QSignalSpy clicked(&button, &QAbstractButton::clicked);
            press(button, c.key, c.autoRepeat);
            EXPECT_EQ(clicked.count(), c.clicks)
                << QKeySequence(c.key).toString().toStdString() << " repeat " << c.autoRepeat << " filled " << filled;
        }
    }
    QPushButton disabled(QStringLiteral("Create new"));
    FilledButtonStyle::apply(disabled);
    disabled.setEnabled(false);
    QSignalSpy clicked(&disabled, &QAbstractButton::clicked);
    press(disabled, Qt::Key_Return, false);
    EXPECT_EQ(clicked.count(), 0);
}

// In a dialog, Return presses the button with the keyboard, once, and not the
// dialog's default button.
TEST(TextButtonStyle, ReturnInADialogPressesTheFocusedButtonOnly)
{
    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    auto* import = new QPushButton(QStringLiteral("Import"), &dialog);
    OutlinedButtonStyle::apply(*cancel);
    FilledButtonStyle::apply(*import);
    row->addWidget(cancel);
    row->addWidget(import);
    import->setDefault(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    cancel->setFocus(Qt::TabFocusReason);
    QSignalSpy cancels(cancel, &QAbstractButton::clicked);
    QSignalSpy imports(import, &QAbstractButton::clicked);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_EQ(imports.count(), 0);
}
