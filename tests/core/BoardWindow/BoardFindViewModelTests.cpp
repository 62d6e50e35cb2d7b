/*
 * Exercises the board find model by presenting it on a small in-memory board and checking its
 * matches, index, status text, Qt signals and the results it hands to its callback. Most tests go
 * through a fixture that presents the model with a query, then steps, retypes, edits the document
 * or closes the bar, and compare the latest recorded report with the expected one. Edits to the
 * document reach the model through an explicit refresh call, and the model does not keep the
 * document alive. Searching and stepping need a presented bar, so the order of setQuery and
 * present matters to what gets reported.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/Find/BoardFindViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace zuvo::test;

// One callback result. Equality covers all three fields, so comparing reports also checks the
// scroll request; reveal defaults to true, which lets a test leave it out when scrolling is
// expected and spell out false when it is not.
struct Report {
    std::vector<std::int64_t> matches;
    std::optional<std::int64_t> current;
    bool reveal = true;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Report. A failed comparison then prints ids and flags instead of raw bytes.
void PrintTo(const Report& report, std::ostream* os)
{
    *os << "{[";
    for (std::int64_t id : report.matches)
        *os << id << ' ';
    *os << "] current ";
    if (report.current)
        *os << *report.current;
    else
        *os << "none";
    *os << (report.reveal ? " revealed" : " kept in place") << '}';
}

// A find model on the fixture board that records every result it reports.
struct FindFixture {
    // The fixture owns the board and the model merely refers to it, so a test can reset this
    // pointer to see how the model copes with a board that has gone.
    std::unique_ptr<BoardDocument> document = documentOf(findFixtureItems());
    BoardFindViewModel find;
    std::vector<Report> reports;

    FindFixture()
    {
        // The callback captures this, so a fixture must stay where it was built; a copied or moved
        // one would still record into the original.
        find.setOnResults(
            [this](const std::vector<std::int64_t>& matches, std::optional<std::int64_t> current, bool reveal) {
                reports.push_back({matches, current, reveal});
            });
    }

    void presentWith(const QString& query)
    {
        // Setting the query while the bar is still hidden searches nothing, so present runs the
        // search with the query already in place.
        find.setQuery(query);
        find.present(*document);
    }
};

TEST(BoardFindViewModelTests, FindsCaptionsRotatedAndFramedItemsInReadingOrderButNotCycles)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    // The expected order is reading order, not id order: 3 comes before 2. Later tests rely on
    // this list, where index 0 is 3, index 1 is 2 and index 2 is 6.
    EXPECT_EQ(f.find.matches(), (std::vector<std::int64_t>{3, 2, 6}));
    EXPECT_EQ(f.find.statusText(), QStringLiteral("1 of 3"));
    EXPECT_EQ(f.find.currentMatchID(), 3);
    ASSERT_FALSE(f.reports.empty());
    EXPECT_EQ(f.reports.back(), (Report{{3, 2, 6}, 3}));
}

TEST(BoardFindViewModelTests, SteppingWrapsBothWaysAndReportsTheCurrentMatch)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    struct Step {
        int delta;
        const char* status;
        std::int64_t current;
    };
    // The steps run on one model, so each row starts where the previous one ended. From index 1,
    // +7 gives 8, and 8 modulo 3 is index 2; from there -5 gives -3, which wraps to index 0.
    const Step steps[] = {
        {+1, "2 of 3", 2}, {+1, "3 of 3", 6}, {+1, "1 of 3", 3}, // next wraps to the first
        {-1, "3 of 3", 6},                                       // previous wraps to the last
        {-1, "2 of 3", 2}, {+7, "3 of 3", 6},                    // any delta wraps
        {-5, "1 of 3", 3},
    };
    for (const Step& step : steps) {
        f.find.step(step.delta);
        EXPECT_EQ(f.find.statusText(), QString::fromLatin1(step.status)) << step.delta;
        EXPECT_EQ(f.reports.back(), (Report{{3, 2, 6}, step.current}));
    }
}

TEST(BoardFindViewModelTests, StatusTextForEmptyBlankAndMissingQueries)
{
    struct Case {
        QString query;
        QString status;
    };
    // An empty query shows no status at all, while a query of blanks, including a no-break space,
    // counts as a search without results. The accented capitals still find the three plan items,
    // so matching ignores case and diacritics.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QStringLiteral("No results")},
        {QStringLiteral("\u00A0"), QStringLiteral("No results")},
        {QStringLiteral("zebra"), QStringLiteral("No results")},
        {QStringLiteral("PLÁN"), QStringLiteral("1 of 3")},
        {QStringLiteral("roadmap"), QStringLiteral("1 of 1")},
    };
    for (const Case& c : cases) {
        FindFixture f;
        f.presentWith(c.query);
        EXPECT_EQ(f.find.statusText(), c.status) << c.query.toStdString();
        // A current match exists exactly when the match list is not empty, whatever the query was.
        EXPECT_EQ(f.find.currentMatchID().has_value(), !f.find.matches().empty());
    }
}

TEST(BoardFindViewModelTests, TheCounterShowsPlainNumbersWithoutGrouping)
{
    std::vector<BoardItem> items;
    // More than a thousand matches are needed to show the difference: a grouped total would read
    // 1,200 in some locales.
    for (int i = 1; i <= 1200; ++i)
        items.push_back(withText(noteAt(i, 0, i * 200.0), QStringLiteral("<p>idea</p>")));
    auto document = documentOf(items);
    BoardFindViewModel find;
    find.setQuery(QStringLiteral("idea"));
    find.present(*document);
    find.step(2);
    EXPECT_EQ(find.statusText(), QStringLiteral("3 of 1200"));
}

TEST(BoardFindViewModelTests, AnEditThatRemovesTheCurrentMatchKeepsItsPositionWithoutScrolling)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    f.find.step(+1); // 2 of 3: note 2
    ASSERT_TRUE(f.document->setText(2, QStringLiteral("<p>nothing</p>")));
    f.find.refresh(false);
    // Index 1 pointed at note 2. With that note out of the list the index stays 1, which now names
    // 6, so the counter reads 2 of 2 instead of jumping back to the start.
    EXPECT_EQ(f.find.matches(), (std::vector<std::int64_t>{3, 6}));
    EXPECT_EQ(f.find.index(), 1);
    EXPECT_EQ(f.find.statusText(), QStringLiteral("2 of 2"));
    EXPECT_EQ(f.reports.back(), (Report{{3, 6}, 6, false})); // the match the counter names, no scrolling
}

TEST(BoardFindViewModelTests, AnEditKeepsTheCurrentMatchWhenItMovesAndClampsWhenTheListShrinks)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    f.find.step(-1); // 3 of 3: the caption of 6
    ASSERT_TRUE(f.document->setText(3, QStringLiteral("<p>gone</p>")));
    f.find.refresh(false);
    // The current match is followed by id first: 6 slides from index 2 to index 1 and stays
    // selected. The fallback to a position applies when the id itself has left the list, as in the
    // next edit.
    EXPECT_EQ(f.find.matches(), (std::vector<std::int64_t>{2, 6}));
    EXPECT_EQ(f.find.currentMatchID(), 6); // moved from position 3 to 2 and still current

    ASSERT_TRUE(f.document->setCaptionText(6, QStringLiteral("gone")));
    f.find.refresh(false);
    EXPECT_EQ(f.find.matches(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(f.find.index(), 0); // the last position left
    EXPECT_EQ(f.reports.back(), (Report{{2}, 2, false}));

    ASSERT_TRUE(f.document->setText(2, QStringLiteral("<p>gone</p>")));
    f.find.refresh(false);
    EXPECT_TRUE(f.find.matches().empty());
    // With nothing left to clamp to, the index rests at 0, so it must not be used to read the list
    // without checking for matches first.
    EXPECT_EQ(f.find.index(), 0);
    EXPECT_EQ(f.find.statusText(), QStringLiteral("No results"));
}

TEST(BoardFindViewModelTests, TypingRestartsAtTheFirstMatchAndScrollsToIt)
{
    FindFixture f;
    f.presentWith(QStringLiteral("pla"));
    // Moves off the first match so that the return to index 0 after the query changes is visible.
    f.find.step(+2);
    f.find.setQuery(QStringLiteral("plan"));
    EXPECT_EQ(f.find.index(), 0);
    EXPECT_EQ(f.reports.back(), (Report{{3, 2, 6}, 3}));
    const auto reports = f.reports.size();
    f.find.setQuery(QStringLiteral("plan")); // the same text searches nothing
    EXPECT_EQ(f.reports.size(), reports);
}

TEST(BoardFindViewModelTests, HiddenBarSearchesNothingAndStepsNothing)
{
    FindFixture f;
    // Before the first present, none of these four calls may reach the callback, not even close,
    // which has nothing to clear.
    f.find.setQuery(QStringLiteral("plan"));
    f.find.refresh(true);
    f.find.step(1);
    f.find.close();
    EXPECT_TRUE(f.find.matches().empty());
    EXPECT_TRUE(f.reports.empty());

    f.find.present(*f.document); // no matches: stepping reports nothing
    f.find.setQuery(QStringLiteral("zebra"));
    // Counted after the query change, so that just the step is measured.
    const auto reports = f.reports.size();
    f.find.step(1);
    EXPECT_EQ(f.reports.size(), reports);
}

TEST(BoardFindViewModelTests, CloseClearsTheOutlinesKeepsTheQueryAndPresentSearchesAfresh)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    f.find.step(2);
    // Both spies start after the first search and the step, so their counts belong to close alone.
    QSignalSpy presented(&f.find, &BoardFindViewModel::isPresentedChanged);
    QSignalSpy matches(&f.find, &BoardFindViewModel::matchesChanged);
    f.find.close();
    EXPECT_FALSE(f.find.isPresented());
    EXPECT_TRUE(f.find.matches().empty());
    EXPECT_EQ(f.find.index(), 0);
    EXPECT_EQ(f.find.query(), QStringLiteral("plan"));
    // The empty report lets the receiver drop its outlines, and reveal is false because there is
    // nothing to scroll to.
    EXPECT_EQ(f.reports.back(), (Report{{}, std::nullopt, false}));
    EXPECT_EQ(presented.count(), 1);
    EXPECT_EQ(matches.count(), 1);

    const auto reports = f.reports.size();
    f.find.close(); // already hidden: nothing at all
    EXPECT_EQ(f.reports.size(), reports);
    EXPECT_EQ(presented.count(), 1);

    // The kept query is searched again from the start: the index was 2 before closing and is 0
    // now.
    f.find.present(*f.document);
    EXPECT_EQ(f.find.statusText(), QStringLiteral("1 of 3"));
    EXPECT_EQ(f.reports.back(), (Report{{3, 2, 6}, 3}));
}

TEST(BoardFindViewModelTests, PresentingAgainRefocusesAndRestartsWithoutRenotifyingPresented)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    f.find.step(1);
    QSignalSpy presented(&f.find, &BoardFindViewModel::isPresentedChanged);
    QSignalSpy focus(&f.find, &BoardFindViewModel::focusRequestsChanged);
    // Focus requests are a running counter, so asking again while the bar is already open still
    // changes a value and notifies observers, although isPresented does not change.
    const int requests = f.find.focusRequests();
    f.find.present(*f.document);
    EXPECT_EQ(f.find.focusRequests(), requests + 1);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(presented.count(), 0);
    EXPECT_EQ(f.find.index(), 0);
}

TEST(BoardFindViewModelTests, SignalsOnlyRealChanges)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    QSignalSpy matches(&f.find, &BoardFindViewModel::matchesChanged);
    QSignalSpy index(&f.find, &BoardFindViewModel::indexChanged);
    QSignalSpy query(&f.find, &BoardFindViewModel::queryChanged);
    // The refresh does search again, but equal results must not emit, which spares bound views
    // needless updates.
    f.find.refresh(false); // same results
    f.find.setQuery(QStringLiteral("plan"));
    EXPECT_EQ(matches.count(), 0);
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(query.count(), 0);
    f.find.step(1);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(matches.count(), 0);
}

TEST(BoardFindViewModelTests, ObserversNeverSeeAnIndexOutsideTheMatches)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    // Puts the index at 2, beyond the end of the one-item list that the next query yields.
    f.find.step(-1);
    std::vector<QString> seen;
    // The slot runs synchronously inside setQuery, so it reads the state at the moment of the
    // signal. If the list were announced before the index was reset, it would see 3 of 1.
    QObject::connect(&f.find, &BoardFindViewModel::matchesChanged, [&] { seen.push_back(f.find.statusText()); });
    f.find.setQuery(QStringLiteral("roadmap"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), QStringLiteral("1 of 1"));
}

TEST(BoardFindViewModelTests, AReleasedDocumentIsNoLongerSearched)
{
    FindFixture f;
    f.presentWith(QStringLiteral("plan"));
    f.document.reset();
    // The model notices the destroyed document by itself; nobody has to detach it.
    EXPECT_EQ(f.find.document(), nullptr);
    f.find.refresh(false); // nothing to search: no crash, results unchanged
    EXPECT_EQ(f.find.matches().size(), 3u);
}

TEST(BoardFindViewModelTests, HostileTextsNeitherHangNorCrash)
{
    // The word sits behind 200000 other characters, so a match requires scanning the whole text.
    const QString huge = QStringLiteral("<p>") + QString(200000, QChar(u'x')) + QStringLiteral("plan</p>");
    BoardItem nan = withText(noteAt(2, 0, 0), QStringLiteral("<p>plan</p>"));
    nan.scale = 0; // a degenerate scale still lays out or is left out, never breaks the sort
    auto document = documentOf({withText(noteAt(1, 0, 0), huge), nan,
                                withText(childOf(3, 3, 0, 0), QStringLiteral("<p>plan self parent</p>"))});
    BoardFindViewModel find;
    find.setQuery(QStringLiteral("plan"));
    find.present(*document);
    // The long text must match and the item that is its own parent is left out, while the
    // zero-scale note may go either way, hence one or two matches.
    EXPECT_GE(find.matches().size(), 1u);
    EXPECT_LE(find.matches().size(), 2u);
}

} // namespace
} // namespace zuvo
