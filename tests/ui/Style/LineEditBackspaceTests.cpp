// Backspace in the application's text fields: a whole emoji goes at once,
// other characters lose their last code point as before.
#include "ui/Style/LineEditBackspace.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// A field holding `text` with the caret at `caret` (the end when negative),
// after one Backspace with `modifiers`.
QString afterBackspace(const char* text, int caret = -1, Qt::KeyboardModifiers modifiers = {})
{
    LineEditBackspace::install();
    QLineEdit field(QString::fromUtf8(text));
    if (caret >= 0)
        field.setCursorPosition(caret);
    QTest::keyClick(&field, Qt::Key_Backspace, modifiers);
    return field.text();
}

} // namespace

TEST(LineEditBackspace, DeletesAWholeEmojiAndOneCodePointOfOtherCharacters)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"Find \U0001F469\u200D\U0001F469\u200D\U0001F467", "Find "},
        {"Find \U0001F1E9\U0001F1EA", "Find "},
        {"Find \U0001F600\U0001F1E9\U0001F1EA", "Find \U0001F600"},
        {"Find \U0001F44D\U0001F3FD", "Find "},
        {"Find 1\uFE0F\u20E3", "Find "},
        {"Find \U0001F600", "Find "},
        {"Cafe\u0301", "Cafe"},
        {"\u0645\u0631\u062D\u0628\u0627", "\u0645\u0631\u062D\u0628"},
        {"abc", "ab"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(afterBackspace(c.before).toStdString(), c.after) << c.before;
    EXPECT_EQ(afterBackspace("a\U0001F1E9\U0001F1EAb", 5).toStdString(), "ab");
    EXPECT_EQ(afterBackspace("a\U0001F1E9\U0001F1EA", -1, Qt::ShiftModifier).toStdString(), "a");
}

TEST(LineEditBackspace, UndoBringsTheEmojiBackAndReadOnlyFieldsKeepTheirText)
{
    LineEditBackspace::install();
    const QString flag = QString::fromUtf8("a\U0001F1E9\U0001F1EA");
    QLineEdit field(flag);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), flag);

    field.setReadOnly(true);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), flag);
}
