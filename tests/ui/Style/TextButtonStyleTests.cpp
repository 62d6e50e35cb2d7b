// The keyboard side of the filled and outlined text buttons.
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"

#include "KeyPressCases.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

// Runs the shared key cases on both styles, then checks apart from them that a disabled button
// stays silent.
TEST(TextButtonStyle, ReturnEnterAndSpacePressItOncePerPressOfTheKey)
{
    for (const test::KeyPressCase& c : test::keyPressCases) {
        for (const bool filled : {false, true}) {
            // Made anew in each pass, so neither style is applied on top of the other.
            QPushButton button(QStringLiteral("Import board"));
            if (filled)
                FilledButtonStyle::apply(button);
            else
                OutlinedButtonStyle::apply(button);
            EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
            QSignalSpy clicked(&button, &QAbstractButton::clicked);
            test::pressKey(button, c.key, c.autoRepeat);
            // The style goes into the message because describe() gives the same text for both
            // passes of a case.
            EXPECT_EQ(clicked.count(), c.clicks) << c.describe() << (filled ? ", filled" : ", outlined");
        }
    }
    QPushButton disabled(QStringLiteral("Create new"));
    FilledButtonStyle::apply(disabled);
    // Disabled after styling, so the check covers a button switched off once its style is in
    // place.
    disabled.setEnabled(false);
    QSignalSpy clicked(&disabled, &QAbstractButton::clicked);
    test::pressKey(disabled, Qt::Key_Return);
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
    // Exposure is enough here, as the key below is sent straight to cancel and not to whichever
    // widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    cancel->setFocus(Qt::TabFocusReason);
    QSignalSpy cancels(cancel, &QAbstractButton::clicked);
    QSignalSpy imports(import, &QAbstractButton::clicked);
    // A Return that the button ignores goes up to the dialog, which clicks its default button.
    // Counts of 1 and 0 therefore rule out a lost press, a double press and one that also reaches
    // import.
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_EQ(imports.count(), 0);
}
