/*
 * Checks that the format buttons mirror a shared TextFormatState and hold no state of their own. A
 * click goes out through the toggle installed in the state, and a button looks pressed once
 * setActive has reported the format back. The last test closes this loop with a real editor: its
 * format-change callback writes the active formats into the state, and the click must leave the
 * editor focused.
 */
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextFormatBar.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zuvo;

TEST(TextFormatBar, FourFocuslessButtonsInFormatOrder)
{
    TextFormatState state;
    TextFormatBar bar(&state);
    const char* labels[] = {"Bold", "Italic", "Underline", "Strikethrough"};
    const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 4);
    // One index serves the formats, the labels and the child buttons, so the labels must stay in
    // the order of allTextFormats. findChildren returns the buttons in child order, which pins the
    // order they were added in as well.
    for (std::size_t i = 0; i < allTextFormats.size(); ++i) {
        QToolButton* button = bar.button(allTextFormats[i]);
        EXPECT_EQ(buttons[qsizetype(i)], button);
        EXPECT_EQ(button->toolTip(), labels[i]);
        EXPECT_EQ(button->accessibleName(), labels[i]);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->isCheckable());
        // An icon may be missing from the theme, so text in its place is accepted; a button with
        // neither would be blank.
        EXPECT_TRUE(!button->icon().isNull() || !button->text().isEmpty()) << labels[i];
    }
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
}

TEST(TextFormatBar, ButtonsShowTheActiveFormats)
{
    TextFormatState state;
    state.setActive({TextFormat::italic, TextFormat::strike});
    TextFormatBar bar(&state);
    EXPECT_FALSE(bar.button(TextFormat::bold)->isChecked());
    EXPECT_TRUE(bar.button(TextFormat::italic)->isChecked());
    EXPECT_FALSE(bar.button(TextFormat::underline)->isChecked());
    EXPECT_TRUE(bar.button(TextFormat::strike)->isChecked());

    state.setActive({TextFormat::bold});
    EXPECT_TRUE(bar.button(TextFormat::bold)->isChecked());
    EXPECT_FALSE(bar.button(TextFormat::italic)->isChecked());
}

TEST(TextFormatBar, PressingWithoutAnEditorChangesNothing)
{
    TextFormatState state;
    state.setActive({TextFormat::bold});
    TextFormatBar bar(&state);
    // A checkable QToolButton flips itself on a click. Clicking one inactive and one active button
    // shows that the bar puts both back when no editor answers.
    QTest::mouseClick(bar.button(TextFormat::italic), Qt::LeftButton);
    QTest::mouseClick(bar.button(TextFormat::bold), Qt::LeftButton);
    EXPECT_EQ(state.active(), TextFormatSet{TextFormat::bold});
    EXPECT_TRUE(bar.button(TextFormat::bold)->isChecked());
    EXPECT_FALSE(bar.button(TextFormat::italic)->isChecked());
}

TEST(TextFormatBar, PressingCallsTheToggleAndShowsWhatTheEditorReportsBack)
{
    TextFormatState state;
    TextFormatBar bar(&state);
    std::vector<TextFormat> requested;
    // Installed after the bar was built, so the click has to reach the toggle the state holds by
    // then.
    state.setToggle([&](TextFormat format) { requested.push_back(format); });

    QTest::mouseClick(bar.button(TextFormat::underline), Qt::LeftButton);
    EXPECT_EQ(requested, std::vector<TextFormat>{TextFormat::underline});
    // Nothing reported back yet: the button does not show its own click.
    EXPECT_FALSE(bar.button(TextFormat::underline)->isChecked());
    state.setActive({TextFormat::underline});
    EXPECT_TRUE(bar.button(TextFormat::underline)->isChecked());
}

TEST(TextFormatBar, PressingAButtonKeepsTheEditorFocusedAndEditing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    TextFormatState state;
    auto* bar = new TextFormatBar(&state, &window);
    auto* editor = new ItemTextEditor(&window);
    layout->addWidget(bar);
    layout->addWidget(editor);
    TextRun text;
    text.text = QStringLiteral("abc");
    editor->loadText({text}, {}, 14);
    int commits = 0;
    editor->setOnCommit([&] { ++commits; });
    editor->setOnFormatChange([&] { state.setActive(editor->activeFormats()); });
    // Both directions must be wired before the click: the state asks the editor to toggle, and the
    // editor's callback at the line above brings the result back to the button.
    state.setToggle([&](TextFormat format) { editor->toggle(format); });
    window.show();
    // A widget has keyboard focus only in an active window, so showing and activating come before
    // setFocus, and the wait allows for a window system that answers late.
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    // The range covers all of "abc"; a partial one would split the text and break the check for a
    // single run below.
    editor->setSelectedRange(0, 3);

    QTest::mouseClick(bar->button(TextFormat::bold), Qt::LeftButton);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(bar->button(TextFormat::bold)->isChecked());
    const std::vector<TextRun> runs = editor->textRuns({});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
}
