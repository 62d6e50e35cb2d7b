/*
 * Checks the wording of relative dates, the grouping of counts and the status lines of library
 * boards. The date texts are worked out against one fixed moment, passed in with the name of the
 * locale, so the expected strings do not shift with the clock. The first tests pin the words and
 * digits of bare dates and numbers; the later ones change a board entry step by step and watch
 * which of its fields the text speaks of.
 */
#include "core/LibraryWindow/LibraryBoardSubtitle.h"
#include "core/LibraryWindow/LocaleText.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Midday in June, far from any daylight-saving change in the local zone.
const QDateTime now(QDate(2026, 6, 17), QTime(12, 0));

} // namespace

TEST(LocaleText, RelativeDatesUseNamedPresentationAndWideUnits)
{
    // The rows sit around the unit limits. 23 hours back is 13:00 on the day before, yet still
    // counts in hours; a full day back becomes "yesterday". 15 days hold two whole weeks and read
    // "2 weeks ago".
    const struct {
        QDateTime date;
        const char* expected;
    } cases[] = {
        {now, "now"},
        {now.addSecs(-30), "30 seconds ago"},
        {now.addSecs(-60), "1 minute ago"},
        {now.addSecs(-3 * 3600), "3 hours ago"},
        {now.addSecs(-23 * 3600), "23 hours ago"},
        {now.addDays(-1), "yesterday"},
        {now.addDays(-2), "2 days ago"},
        {now.addDays(-7), "last week"},
        {now.addDays(-15), "2 weeks ago"},
        {now.addMonths(-1), "last month"},
        {now.addMonths(-5), "5 months ago"},
        {now.addYears(-3), "3 years ago"},
        {now.addDays(1), "tomorrow"},
        {now.addDays(2), "in 2 days"},
        {now.addSecs(2 * 3600), "in 2 hours"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeDateText(c.date, now, "en_US"), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(LocaleText, RelativeDatesSpeakTheInterfaceLanguageWithTheLocaleNumbers)
{
    // The rest of the interface is English: a German or French user reads no
    // "vor 4 Minuten" beside "Modified", but gets the digits and separators
    // of their own locale.
    const struct {
        // Going back 1500 years gives a number of four digits, enough for a group separator to
        // show: a point in German, U+202F in French, a comma in US English. The Arabic row tests
        // the digit itself, U+0664 being four.
        const char* locale;
        QDateTime date;
        const char* expected;
    } cases[] = {
        {"de_DE", now.addSecs(-4 * 60), "4 minutes ago"},
        {"de_DE", now.addDays(-1), "yesterday"},
        {"de_DE", now.addYears(-1500), "1.500 years ago"},
        {"fr_FR", now.addSecs(-3 * 3600), "3 hours ago"},
        {"fr_FR", now.addYears(-1500), "1\u202F500 years ago"},
        {"en_US", now.addYears(-1500), "1,500 years ago"},
        {"hi_IN", now.addDays(2), "in 2 days"},
        {"ar_EG", now.addSecs(-4 * 60), "\u0664 minutes ago"},
        {"ja_JP", now.addDays(-7), "last week"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeDateText(c.date, now, c.locale), QString::fromUtf8(c.expected))
            << c.locale << " " << c.expected;
}

TEST(LocaleText, CountsUseTheLocaleGrouping)
{
    EXPECT_EQ(groupedNumberText(1234, "en_US"), "1,234");
    EXPECT_EQ(groupedNumberText(1234, "de_DE"), "1.234");
    EXPECT_EQ(groupedNumberText(7, "en_US"), "7");
}

TEST(LibraryBoardSubtitle, MissingThenTrashedThenModified)
{
    // One entry is changed in place, so the earlier fields stay set and the checks prove an order
    // of precedence: the modification date is still there when the text turns to "Trashed".
    BoardEntry board;
    board.modifiedAt = now.addDays(-1);
    EXPECT_EQ(libraryBoardSubtitle(board, false, now, "en_US"), "Modified yesterday");
    board.trashedAt = now.addSecs(-3 * 3600);
    EXPECT_EQ(libraryBoardSubtitle(board, false, now, "en_US"), "Trashed 3 hours ago");
    // Missing files win even in the Trash.
    EXPECT_EQ(libraryBoardSubtitle(board, true, now, "en_US"), "Files missing. Use Remove from Library.");
    // With the trash date gone the missing text must stay, as it depends on the flag alone.
    board.trashedAt.reset();
    EXPECT_EQ(libraryBoardSubtitle(board, true, now, "en_US"), "Files missing. Use Remove from Library.");
}

TEST(LibraryBoardSubtitle, LastOpenedOrNever)
{
    BoardEntry board;
    // An entry that carries no opening date reads "Never" instead of a relative date.
    EXPECT_EQ(libraryLastOpenedText(board, now, "en_US"), "Never");
    board.lastOpenedAt = now.addDays(-2);
    EXPECT_EQ(libraryLastOpenedText(board, now, "en_US"), "2 days ago");
    EXPECT_EQ(libraryLastOpenedText(board, now, "de_DE"), "2 days ago");
}

TEST(LibraryBoardSubtitle, OneLanguageInAnyLocale)
{
    BoardEntry board;
    board.modifiedAt = now.addSecs(-4 * 60);
    // Four is too small for a separator and these locales write it with the same digit, so one
    // expected text fits them all.
    for (const char* locale : {"de_DE", "fr_FR", "es_ES", "ru_RU"})
        EXPECT_EQ(libraryBoardSubtitle(board, false, now, locale), "Modified 4 minutes ago") << locale;
}
