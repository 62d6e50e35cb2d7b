/*
 * Checks how the save status is derived from a document's unsaved flag and its last save error,
 * first as a plain table and then on a real document whose writer can be told to fail.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/SaveStatus.h"
#include "core/Model/Files/FileError.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace zuvo::test;

// An error counts only while changes are unsaved: with the flag off, the indicator stays hidden
// and its text empty even if an error is given.
TEST(SaveStatusTests, IndicatorFollowsTheUnsavedFlagAndTheError)
{
    struct Case {
        bool unsaved;
        std::optional<QString> error;
        SaveIndicator indicator;
        const char* text;
    };
    const Case cases[] = {
        {false, std::nullopt, SaveIndicator::hidden, ""},
        {false, QStringLiteral("boom"), SaveIndicator::hidden, ""},
        {true, std::nullopt, SaveIndicator::unsaved, "Unsaved changes"},
        {true, QStringLiteral("boom"), SaveIndicator::notSaved, "Not saved"},
    };
    for (const Case& c : cases) {
        const SaveIndicator indicator = SaveStatus::indicator(c.unsaved, c.error);
        EXPECT_EQ(indicator, c.indicator);
        EXPECT_EQ(SaveStatus::text(indicator), QString::fromLatin1(c.text));
    }
}

TEST(SaveStatusTests, DismissKeepsTheUnsavedFlagAndRetrySavesOnceTheCauseIsGone)
{
    // The writer captures both variables by reference, so they are declared before the document
    // and outlive it.
    bool fail = true;
    int writes = 0;
    BoardDocument document(
        boardOf({noteAt(1, 0, 0)}), QStringLiteral("/bundle"),
        [&](const Board&) {
            // Counted before the throw, so failed attempts are included: two failing retries and
            // one good one make the 3 expected at the end. The edit itself writes nothing, as the
            // manual timer is not advanced.
            ++writes;
            if (fail)
                throw FileError(QStringLiteral("/bundle"), QStringLiteral("Read-only"));
        },
        std::make_unique<ManualAutosaveTimer>());
    ASSERT_TRUE(document.setText(1, QStringLiteral("<p>x</p>")));
    SaveStatus::retry(document);
    EXPECT_EQ(SaveStatus::indicator(document), SaveIndicator::notSaved);
    EXPECT_TRUE(SaveStatus::isAlertPresented(document));
    EXPECT_EQ(document.saveError(), FileError(QStringLiteral("/bundle"), QStringLiteral("Read-only")).description());

    SaveStatus::dismiss(document);
    EXPECT_FALSE(SaveStatus::isAlertPresented(document));
    EXPECT_EQ(SaveStatus::indicator(document), SaveIndicator::unsaved);

    SaveStatus::retry(document); // still failing: the alert comes back
    EXPECT_TRUE(SaveStatus::isAlertPresented(document));
    fail = false;
    SaveStatus::retry(document);
    EXPECT_EQ(SaveStatus::indicator(document), SaveIndicator::hidden);
    EXPECT_FALSE(SaveStatus::isAlertPresented(document));
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(SaveStatus::alertTitle(), QStringLiteral("Could Not Save Board"));
}

} // namespace
} // namespace zuvo
