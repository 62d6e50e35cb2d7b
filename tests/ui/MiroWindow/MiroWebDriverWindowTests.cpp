/*
 * Runs MiroWebDriver in a real web engine against a loopback fake of Miro and checks signing in,
 * listing, board capture, the input lock, page scripts, pop-ups, certificates and navigation. A
 * typical test makes a driver, signs in, sets what the fake will answer and then runs one of the
 * driver's coroutines. outcomeOf blocks until the coroutine ends, while start leaves it running so
 * that the test can kill, stop or cancel something meanwhile. Both go through caught, which turns
 * errors into values to compare. Tests that loop over cases take a new profile each round and drop
 * the driver at its end, because the driver works on a raw pointer to that profile.
 */
#include "MiroWebTestSupport.h"

#include "core/Import/Payload/MiroPayload.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Capture/MiroPageScriptError.h"
#include "core/Miro/Listing/MiroSpaceGroup.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Model/JSON/CodingError.h"
#include "ui/Miro/MiroBackupWebView.h"
#include "ui/Miro/MiroPageScripts.h"
#include "ui/Miro/MiroWebPage.h"
#include "ui/Miro/WebEngineMiroSession.h"
#include "support/RawSettings.h"
#include "support/SettingsSandbox.h"

#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <csignal>

#include <variant>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Any other error, by its text.
struct Failure {
    QString text;
};

// Holds exactly one of three results, so a test first asks which one it has. std::get on the wrong
// alternative throws, hence the ASSERT on holds_alternative before the value is read.
template <typename T> using Outcome = std::variant<T, MiroBackupError, Failure>;

// The task's value or error.
template <typename T> QCoro::Task<Outcome<T>> caught(QCoro::Task<T> task)
{
    // Handlers are tried in order: the MiroBackupError one stands first so that such an error
    // keeps its type and its kind(), and any other Error is reduced to its text. An exception of
    // another type is not turned into an outcome.
    try {
        co_return co_await std::move(task);
    } catch (const MiroBackupError& error) {
        co_return error;
    } catch (const Error& error) {
        co_return Failure{error.description()};
    }
}

// Runs an event loop until the task ends, so timers, page callbacks and the fake server go on
// working meanwhile. It sets no time limit of its own: the task has to end by its own time-out,
// limit or cancellation.
template <typename T> Outcome<T> outcomeOf(QCoro::Task<T> task) { return QCoro::waitFor(caught(std::move(task))); }

// A task started at once and left running; its outcome lands in `outcome`.
template <typename T> struct Running {
    // Shared with the coroutine that start launches, which writes here when the task ends. The
    // slot therefore stays in place when the Running itself is moved or returned.
    std::shared_ptr<std::optional<Outcome<T>>> outcome = std::make_shared<std::optional<Outcome<T>>>();
    QCoro::Task<void> task;
    // True after a success and after a caught error alike. Read `**outcome` only once this holds;
    // before that the optional is empty.
    bool ended() const { return outcome->has_value(); }
};

template <typename T> Running<T> start(QCoro::Task<T> task)
{
    Running<T> running;
    // The lambda captures nothing and takes the task and the slot as parameters. Parameters are
    // kept in the coroutine's frame, while captures would live in the lambda object, which is gone
    // at the end of this statement although the coroutine may still be suspended.
    running.task = [](QCoro::Task<T> t, std::shared_ptr<std::optional<Outcome<T>>> slot) -> QCoro::Task<void> {
        *slot = co_await caught(std::move(t));
    }(std::move(task), running.outcome);
    return running;
}

// Keeps the order of the listing, so comparing the joined text checks the sorting as well as the
// boards.
QStringList idsOf(const std::vector<MiroBoardSummary>& boards)
{
    QStringList ids;
    for (const MiroBoardSummary& board : boards)
        ids << board.id;
    return ids;
}

// A listing's outcome as one text: the error's, or "listed" and the ids.
QString describe(const Outcome<std::vector<MiroBoardSummary>>& outcome)
{
    if (const auto* error = std::get_if<MiroBackupError>(&outcome))
        return error->description();
    if (const auto* failure = std::get_if<Failure>(&outcome))
        return failure->text;
    // An empty listing still starts with "listed ", so it can't be mistaken for an error's text.
    return "listed " + idsOf(std::get<std::vector<MiroBoardSummary>>(outcome)).join(',');
}

// Adds to the web fixture what the tests of interrupted listings need: a request that stays open
// and a listing that does not time out in the meantime. The tests call userRequestHangsOnce after
// signing in and right before the listing it is meant for.
class MiroWebDriverTest : public MiroWebTest {
protected:
    // The user request, the listing's first, hangs once (as it did while an
    // endless body grew the page), then answers.
    void userRequestHangsOnce()
    {
        FakeAnswer hanging = FakeAnswer::ok(R"({"id": 42, "name": "Me"})", "application/json");
        // Ten minutes in milliseconds, the same length as untimedListing's time-out, so the answer
        // does not come while a test is still working on the hanging request.
        hanging.delayMs = 10 * 60 * 1000;
        server.answer("/api/v1/users/me/",
                      {hanging, FakeAnswer::ok(R"({"id": 42, "name": "Me"})", "application/json")});
    }
    // Listings end by what the test does, never by their time-out.
    void untimedListing(MiroWebDriver& d)
    {
        // Starts from the driver's present timing, so the other waits that makeDriver shortened
        // stay short.
        MiroDriverTiming timing = d.timing();
        timing.listingScript.timeout = std::chrono::minutes(10);
        d.setTiming(timing);
    }
    // Looks at the server's log, so it is already true while the answer is held back. After
    // clearLog() it speaks of later requests only.
    bool userRequestArrived() const { return !server.requestsTo("/api/v1/users/me/").empty(); }
};

TEST_F(MiroWebDriverTest, SigningInReachesTheDashboardAndCallsOnSignedInOnEachAppPage)
{
    MiroWebDriver& d = makeDriver();
    WebEngineMiroSession session(profile.get(), service); // mirrors the store from here on
    int signedIn = 0;
    d.setOnSignedIn([&] { ++signedIn; });
    signIn(d);
    ASSERT_TRUE(waitUntil([&] { return signedIn >= 1; }, 5000));
    // The login redirected through the dashboard carrying the new session.
    ASSERT_FALSE(server.requestsTo("/app/dashboard/").empty());
    EXPECT_TRUE(server.requestsTo("/app/dashboard/").back().cookieNames.contains("session"));
    EXPECT_FALSE(server.requestsTo("/app/dashboard/").back().cookieNames.contains("old"));

    // Signing in may have called back more than once by now, so the next load is judged by a rise
    // over this count and not by a fixed number.
    const int before = signedIn;
    d.page()->load(d.dashboardURL());
    ASSERT_TRUE(waitUntil([&] { return signedIn > before; }, 10000));

    // The same profile's cookie mirror sees the usable session cookies only.
    ASSERT_TRUE(waitUntil([&] { return !session.cookies().empty(); }, 10000));
    // The cookies arrive one by one: waited for until the session's is there
    // and the expired one is not.
    std::optional<QString> header;
    // The header lives outside the lambda so that a failure can print the last one seen. One
    // reading is not enough, as the first cookie to arrive makes session.cookies() non-empty
    // before the session's own need be there.
    EXPECT_TRUE(waitUntil([&] {
        header = QCoro::waitFor(session.cookieHeader());
        return header && header->contains("session=s3cr3t") && !header->contains("old=");
    })) << header.value_or("(none)").toStdString();
}

TEST_F(MiroWebDriverTest, ListsTheFakeAccountGroupedByTeamAndSpaceNewestFirst)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    const auto outcome = outcomeOf(d.listBoards(nullptr));
    ASSERT_TRUE(std::holds_alternative<std::vector<MiroBoardSummary>>(outcome))
        << (std::holds_alternative<MiroBackupError>(outcome) ? std::get<MiroBackupError>(outcome).description()
                                                             : std::get<Failure>(outcome).text)
               .toStdString();
    const auto& boards = std::get<std::vector<MiroBoardSummary>>(outcome);
    // The flat listing is in one order across teams and spaces; the grouping below is made from it
    // in a separate step.
    EXPECT_EQ(idsOf(boards).join(','), "b1,b2,b3,c1");

    // A group's id is the team, a slash and the space. Boards without a usable space name share
    // the team's group with nothing after the slash, as b2 and b3 do in "Design/".
    const auto groups = MiroSpaceGroup::groups(boards);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].id, "Ops/"); // c1's space is not in its own team's list
    EXPECT_EQ(groups[1].id, "Design/");
    EXPECT_EQ(idsOf(groups[1].boards).join(','), "b2,b3"); // s2's nameless later entry removed its name
    EXPECT_EQ(groups[2].id, "Design/s1");
    EXPECT_EQ(groups[2].spaceName, QString("Research"));
    EXPECT_TRUE(boards[0].isMine); // owner 42
    EXPECT_TRUE(boards[1].isMine); // last modified by 42
    EXPECT_FALSE(boards[2].isMine);
    EXPECT_EQ(boards[1].ownerName, QString("Ann"));
    // Paging stopped on the repeated token; the board query was paged once.
    EXPECT_EQ(server
                  .requestsTo(QString("/api/content-item-enrichment-service/v1/organizations/%1/content-items/spaces")
                                  .arg(FakeMiroPages::orgID))
                  .size(),
              3u);
    // An org page already shown is used at once.
    server.clearLog();
    // The log was cleared just before, so an empty list of dashboard requests shows that this
    // second listing did not load the page again.
    const auto again = outcomeOf(d.listBoards(nullptr));
    ASSERT_TRUE(std::holds_alternative<std::vector<MiroBoardSummary>>(again));
    EXPECT_TRUE(server.requestsTo("/app/dashboard/").empty());
}

// A listing away from the dashboard loads it, and lists once that load is
// over, however long it outlasts the dashboard checks.
TEST_F(MiroWebDriverTest, AListingWaitsForTheDashboardsLoadToEnd)
{
    MiroWebDriver& d = makeDriver();
    MiroDriverTiming timing = d.timing();
    // With the 100 ms dashboardPoll of fastDriverTiming, three checks cover roughly 300 ms, a
    // fifth of the 1500 ms that the dashboard takes below. A listing that counted checks during
    // the load would give up too early.
    timing.attempts = 3;
    d.setTiming(timing);
    signIn(d);
    // Moves off the dashboard first; from the dashboard itself the listing would use the page as
    // it is and never meet the slow answer.
    d.page()->load(service.url("/app/board/b1/"));
    ASSERT_TRUE(waitForContent(d.page(), "<h1>Board</h1>"));
    FakeAnswer slow = FakeAnswer::ok(
        "<html><head><title>Dashboard</title></head><body><h1>Dashboard</h1></body></html>",
        "text/html; charset=utf-8");
    slow.delayMs = 1500; // past the checks
    // Set only after signIn, which waits for this same path and would otherwise run into the delay
    // itself.
    server.answer(FakeMiroPages::orgDashboardPath(), {slow});
    EXPECT_EQ(describe(outcomeOf(d.listBoards(nullptr))).toStdString(), "listed b1,b2,b3,c1");
}

TEST_F(MiroWebDriverTest, ListingFailuresGiveTheirMessages)
{
    struct Case {
        const char* name;
        bool signedIn;
        bool usersFail;
        bool endless;
        QString description;
        // Defaults to false, so only the last row has to name it.
        bool garbage = false;
    };
    const Case cases[] = {
        {"error status", true, true, false, "Miro listing failed: Miro returned 500 while listing"},
        {"no dashboard", false, false, false, "Miro listing failed: Open your Miro dashboard, then retry."},
        {"endless paging", true, false, true, "Miro listing failed: The Miro page did not answer in time."},
        // The parser's message would quote the body; it is not passed on.
        {"garbage", true, false, false, "Miro listing failed: Miro gave an unreadable answer while listing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile has no cookies, so the session of a signed-in round can't leak into "no
        // dashboard". Assigning it destroys the old profile, which is why the driver is dropped at
        // the end of each round.
        profile = std::make_unique<QWebEngineProfile>();
        MiroWebDriver& d = makeDriver();
        MiroDriverTiming timing = d.timing();
        // Keeps the case without a dashboard short: the driver gives up after three checks.
        timing.attempts = 3;
        // The endless listing ends at this bound; the others end by themselves,
        // however long a loaded machine takes.
        if (c.endless)
            timing.listingScript.timeout = std::chrono::seconds(4);
        d.setTiming(timing);
        // The fake pages belong to the fixture and outlast the round, so each switch is written
        // every time, also to false. Otherwise usersFail from the first row would still hold in
        // the later ones.
        pages->loginShowsForm = !c.signedIn;
        pages->usersFail = c.usersFail;
        pages->endlessPaging = c.endless;
        pages->teamsGarbage = c.garbage;
        if (c.signedIn)
            signIn(d);
        // All four cases must come out as MiroBackupError, the kind that carries the "Miro listing
        // failed" text, and not as a Failure.
        const auto outcome = outcomeOf(d.listBoards(nullptr));
        ASSERT_TRUE(std::holds_alternative<MiroBackupError>(outcome));
        EXPECT_EQ(std::get<MiroBackupError>(outcome).description(), c.description);
        // A listing that fails must not leave the view locked, or the user could not act on a
        // message such as "Open your Miro dashboard".
        EXPECT_FALSE(d.webView()->isLocked());
        driver.reset();
    }
}

TEST_F(MiroWebDriverTest, AListingThatPagesOnIsBoundedAndStopsOnThePageToo)
{
    // The cursor changes on every page: only the limits end the listing, and
    // the page's own task stops with it.
    struct Case {
        const char* name;
        // Goes into timing.listingRequests, the driver's cap on requests; the fake's own count is
        // compared with it after the run.
        int maxRequests;
        std::chrono::milliseconds timeout;
        int cancelAfterMs; // 0: never
        QString description;
    };
    // Each row brings one limit near and puts the others far away, so the message tells which one
    // ended the listing. The cancel row, for example, stops at 1.5 s, against a time-out of 30 s
    // and a cap of 10000 requests.
    const Case cases[] = {
        {"request cap", 40, std::chrono::seconds(30), 0,
         "Miro listing failed: Miro kept listing past 40 pages; the listing was stopped."},
        {"time-out", 10000, std::chrono::seconds(3), 0, "Miro listing failed: The Miro page did not answer in time."},
        {"cancel", 10000, std::chrono::seconds(30), 1500, "The download was cancelled"},
    };
    // Counts the content requests logged since the last clearLog(). Other listing requests, such
    // as the one for the user, are left out, so the number can be compared with the cap.
    const auto paging = [&] {
        std::size_t count = 0;
        for (const FakeRequest& request : server.requests())
            if (request.path.contains("content-items"))
                ++count;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile = std::make_unique<QWebEngineProfile>();
        MiroWebDriver& d = makeDriver();
        MiroDriverTiming timing = d.timing();
        timing.listingScript.timeout = c.timeout;
        timing.listingRequests = c.maxRequests;
        d.setTiming(timing);
        pages->endlessPaging = true;
        signIn(d);
        server.clearLog();
        // The timer fires inside the event loop that outcomeOf runs, so it has to be set before
        // the listing starts. The lambda holds its own shared pointer, which keeps the
        // cancellation alive until then.
        auto cancellation = std::make_shared<MiroCancellation>();
        if (c.cancelAfterMs > 0)
            QTimer::singleShot(c.cancelAfterMs, cancellation.get(), [cancellation] { cancellation->cancel(); });
        const auto outcome = outcomeOf(d.listBoards(cancellation));
        // Reads both error alternatives, because a cancellation is a MiroTransportError and so
        // arrives as a Failure, while the two limits give a MiroBackupError.
        const QString description = std::holds_alternative<MiroBackupError>(outcome)
                                        ? std::get<MiroBackupError>(outcome).description()
                                    : std::holds_alternative<Failure>(outcome) ? std::get<Failure>(outcome).text
                                                                               : QStringLiteral("(listed)");
        EXPECT_EQ(description, c.description);
        EXPECT_LE(paging(), std::size_t(c.maxRequests));
        // The coroutine has ended, but requests may still be in flight. They get 300 ms to land
        // before the count is taken; without this pause a late one would look like a page that
        // goes on listing.
        runEventsFor(300); // requests already on their way
        const std::size_t after = paging();
        // Long enough for a page that still paged to send more requests to the loopback fake, so
        // an unchanged count shows that its script has stopped too.
        runEventsFor(1500);
        EXPECT_EQ(paging(), after) << "the page went on listing";
        driver.reset();
    }
}

TEST_F(MiroWebDriverTest, AListingWhosePageEndsFailsAtOnceAndARetryListsOnANewPage)
{
    MiroWebDriver& d = makeDriver();
    untimedListing(d);
    signIn(d);
    userRequestHangsOnce();
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the old page was deleted.
    const QPointer<QWebEnginePage> ended = d.page();
    Running listing = start(d.listBoards(nullptr));
    // Waits until the listing hangs on its first request, so the kill hits it midway and not
    // before it began.
    ASSERT_TRUE(waitUntil([&] { return userRequestArrived(); }));
    const qint64 renderer = d.page()->renderProcessPid();
    // Needed before kill: a pid of 0 would send the signal to the test's own process group.
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    // The listing may take ten minutes and its request hangs, so ending within this wait means
    // that the loss of the renderer itself ended it.
    ASSERT_TRUE(waitUntil([&] { return listing.ended(); }));
    EXPECT_EQ(describe(**listing.outcome), "Miro listing failed: The Miro page stopped working (its web process "
                                           "ended). Retry to load it again.");

    // Retry: a new page signs in with the session, loads the dashboard and lists.
    server.clearLog();
    // The hanging answer was used up by the first listing, so this one's user request is answered
    // normally.
    Running retry = start(d.listBoards(nullptr));
    ASSERT_TRUE(waitUntil([&] { return retry.ended(); }));
    EXPECT_EQ(describe(**retry.outcome), "listed b1,b2,b3,c1");
    EXPECT_TRUE(userRequestArrived());
    EXPECT_NE(d.page(), ended.data());
    // Waited for rather than checked at once, since the old page may be deleted later than the new
    // one appears.
    EXPECT_TRUE(waitUntil([&] { return ended.isNull(); })); // the ended page is gone
}

TEST_F(MiroWebDriverTest, AListingAfterThePageEndedWhileIdleRunsOnANewPage)
{
    MiroWebDriver& d = makeDriver();
    untimedListing(d);
    signIn(d);
    // Connected before the kill, so the signal can't be missed.
    QSignalSpy terminated(d.page(), &QWebEnginePage::renderProcessTerminated);
    ASSERT_EQ(::kill(pid_t(d.page()->renderProcessPid()), SIGKILL), 0);
    // The listing must start after the driver's page is known to have ended; started earlier, it
    // would test the loss in mid-listing again.
    ASSERT_TRUE(waitUntil([&] { return terminated.count() == 1; }));
    // The ended page still shows the dashboard's address.
    server.clearLog();
    Running listing = start(d.listBoards(nullptr));
    ASSERT_TRUE(waitUntil([&] { return listing.ended(); }));
    EXPECT_EQ(describe(**listing.outcome), "listed b1,b2,b3,c1");
    EXPECT_TRUE(userRequestArrived());
}

TEST_F(MiroWebDriverTest, CancelEndsAListingAtOnceWhileThePageDoesNotAnswer)
{
    MiroWebDriver& d = makeDriver();
    untimedListing(d);
    signIn(d);
    userRequestHangsOnce();
    auto cancellation = std::make_shared<MiroCancellation>();
    // Started and not awaited, as the test has to stop the renderer and cancel while the listing
    // is under way.
    Running listing = start(d.listBoards(cancellation));
    ASSERT_TRUE(waitUntil([&] { return userRequestArrived(); }));
    // A stopped renderer answers no poll, as one busy with a growing body.
    const qint64 renderer = d.page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    // SIGSTOP suspends the process without ending it, so the page counts as alive but silent, and
    // SIGCONT can wake the same page for the retry. SIGKILL would lead to the ended-page error
    // instead.
    ASSERT_EQ(::kill(pid_t(renderer), SIGSTOP), 0);
    runEventsFor(500); // polls go out meanwhile, and get no answer
    cancellation->cancel();
    // Kept in a variable because a failing ASSERT returns at once: asserted here, it would leave
    // the renderer suspended. The result is checked only after SIGCONT.
    const bool ended = waitUntil([&] { return listing.ended(); });
    ::kill(pid_t(renderer), SIGCONT);
    ASSERT_TRUE(ended);
    // The expected text is taken from the error class, so a change of its wording does not break
    // the test.
    EXPECT_EQ(describe(**listing.outcome), MiroTransportError(MiroTransportError::Kind::cancelled).description());

    // The page, answering again, lists anew.
    Running retry = start(d.listBoards(nullptr));
    ASSERT_TRUE(waitUntil([&] { return retry.ended(); }));
    EXPECT_EQ(describe(**retry.outcome), "listed b1,b2,b3,c1");
}

TEST_F(MiroWebDriverTest, AListingIsBoundedInBytesEvenByOneEndlessBody)
{
    struct Case {
        const char* name;
        bool endlessBody; // else pages that grow without end
    };
    const Case cases[] = {{"endless body", true}, {"endless pages", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile = std::make_unique<QWebEngineProfile>();
        MiroWebDriver& d = makeDriver();
        MiroDriverTiming timing = d.timing();
        // Far above what 64 KiB need on the loopback, so the byte limit and not the clock ends the
        // listing.
        timing.listingScript.timeout = std::chrono::minutes(2);
        // 64 * 1024 is 65536 bytes, which the expected message gives as 64 KiB.
        timing.listingBytes = 64 * 1024;
        d.setTiming(timing);
        signIn(d);
        // Exactly one source of endless data is on per round: either many pages that add up to the
        // limit, or a single body that passes it alone.
        pages->endlessPaging = !c.endlessBody;
        if (c.endlessBody) {
            // The body set below replaces the text given to ok() and is sent without end. A
            // chunked answer announces no length, so the limit has to be applied to the bytes as
            // they come; waiting for the whole body would never finish.
            FakeAnswer endless = FakeAnswer::ok(R"({"id": 42, "name": ")", "application/json");
            endless.body = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
            endless.endless = true;
            endless.chunked = true;
            server.answer("/api/v1/users/me/", {endless});
        }
        const auto outcome = outcomeOf(d.listBoards(nullptr));
        EXPECT_EQ(describe(outcome).toStdString(),
                  "Miro listing failed: Miro's answers passed 64 KiB while listing; the listing was stopped.");
        EXPECT_EQ(evaluate(d.page(), "6 * 7").toInt(), 42); // the page lives on
        // The server outlasts the round. Without this the endless answer would also meet the next
        // round, which is about growing pages.
        server.answer("/api/v1/users/me/", {});
        driver.reset();
    }
}

TEST_F(MiroWebDriverTest, CapturesWhenTwoCopiesInARowAgree)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    // The item count of each copy in turn. 10 and 12 differ, 12 and 12 agree, so the capture ends
    // with the third copy and gives the 12 items; the page's own counter must then read 3.
    pages->counts["b12"] = {10, 12, 12};
    const auto outcome = outcomeOf(d.captureBoard(QStringLiteral("b12"), nullptr));
    ASSERT_TRUE(std::holds_alternative<QString>(outcome));
    const QString& html = std::get<QString>(outcome);
    const Board board = decodeMiroPayload(extractMiroPayload(html), QString());
    EXPECT_EQ(board.items.size(), 12u);
    EXPECT_EQ(evaluate(d.page(), "zuvoFake.copies").toInt(), 3);
    EXPECT_FALSE(d.webView()->isLocked());
    // The capture must also give the keyboard focus back, not only the lock.
    EXPECT_FALSE(d.webView()->hasFocus());
}

// A board page whose document came up without the clipboard hook (the
// engine's injection missed it) is captured all the same.
TEST_F(MiroWebDriverTest, CapturesABoardPageTheClipboardHookMissed)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    // Removed before the board is loaded, as scripts are injected when a document is created. The
    // board page and its iframe then come up without the hook.
    for (const QWebEngineScript& hook : d.page()->scripts().find(QStringLiteral("zuvo-clipboard-hook")))
        d.page()->scripts().remove(hook);
    // The first two copies agree at once, so this test depends on the missing hook alone.
    pages->counts["b12"] = {12, 12};
    const auto outcome = outcomeOf(d.captureBoard(QStringLiteral("b12"), nullptr));
    ASSERT_TRUE(std::holds_alternative<QString>(outcome));
    EXPECT_EQ(decodeMiroPayload(extractMiroPayload(std::get<QString>(outcome)), QString()).items.size(), 12u);
    EXPECT_FALSE(evaluate(d.page(), "document.getElementById('frame').contentWindow.hasOwnProperty('__zuvoHtml')")
                     .toBool()); // the page as the engine left it: no frame has the hook
}

TEST_F(MiroWebDriverTest, CaptureFailuresEndUnlocked)
{
    struct Case {
        const char* name;
        bool signedIn;
        QString id;
        std::vector<int> counts;
        MiroBackupError::Kind kind;
        // False leaves the driver's view unshown; only the last row sets it.
        bool shown = true;
    };
    const Case cases[] = {
        {"expired session", false, "b1", {5}, MiroBackupError::Kind::signInNeeded},
        {"no access", true, "noaccess", {5}, MiroBackupError::Kind::noAccess},
        {"nothing copied", true, "empty", {0}, MiroBackupError::Kind::nothingCopied},
        // A block with line breaks is refused by the copy script, as by the reader.
        {"garbage", true, "broken", {-1}, MiroBackupError::Kind::nothingCopied},
        {"never loads", true, "stall", {5}, MiroBackupError::Kind::nothingCopied},
        // A view in no window selects nothing, so nothing is copied.
        {"no window", true, "hidden", {5}, MiroBackupError::Kind::nothingCopied, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile = std::make_unique<QWebEngineProfile>();
        MiroWebDriver& d = makeDriver(c.shown);
        MiroDriverTiming timing = d.timing();
        // Bounds the tries in cases that can't succeed, such as the board that never loads.
        timing.attempts = 3;
        d.setTiming(timing);
        // signIn needs a login that goes straight on to the dashboard. The first round leaves the
        // form switched on, so without this line the second round could not sign in.
        pages->loginShowsForm = false;
        if (c.signedIn)
            signIn(d);
        // Only now does the login show its form, so the capture of a round without a session meets
        // it and must report signInNeeded.
        pages->loginShowsForm = !c.signedIn;
        pages->counts[c.id] = c.counts;
        const auto outcome = outcomeOf(d.captureBoard(c.id, nullptr));
        ASSERT_TRUE(std::holds_alternative<MiroBackupError>(outcome));
        EXPECT_EQ(std::get<MiroBackupError>(outcome).kind(), c.kind);
        EXPECT_FALSE(d.webView()->isLocked());
        driver.reset();
    }
}

TEST_F(MiroWebDriverTest, CancellingACaptureUnlocksTheView)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    auto cancellation = std::make_shared<MiroCancellation>();
    // 100 ms is less than the 300 ms settle wait alone, so the cancel comes while the capture is
    // still at work.
    QTimer::singleShot(100, cancellation.get(), [&] { cancellation->cancel(); });
    const auto outcome = outcomeOf(d.captureBoard(QStringLiteral("b1"), cancellation));
    // A Failure, as the cancellation is a MiroTransportError and not a MiroBackupError; the view
    // must be unlocked on this path as well.
    ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
    EXPECT_EQ(std::get<Failure>(outcome).text, MiroTransportError(MiroTransportError::Kind::cancelled).description());
    EXPECT_FALSE(d.webView()->isLocked());
}

TEST_F(MiroWebDriverTest, TheLockedViewPassesNoUserInputButSelectsAll)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    d.page()->load(service.url("/app/board/b1/"));
    ASSERT_TRUE(waitForContent(d.page(), "<h1>Board</h1>"));
    // QWebEngineView takes its input through an inner widget, its focus proxy. Events sent to the
    // view itself would not reach the page, and the checks under the lock would pass for the wrong
    // reason.
    QWidget* input = d.webView()->focusProxy();
    ASSERT_NE(input, nullptr);
    // (4, 4) is the page's own margin, outside the iframe.

    d.webView()->setLocked(true);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClick(input, Qt::Key_X);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    // Paste is triggered on the page directly, past the widget's key events, so the lock must hold
    // for page actions too.
    d.page()->triggerAction(QWebEnginePage::Paste);
    runEventsFor(300); // a bounded wait: none of it may reach the page
    EXPECT_EQ(evaluate(d.page(), "zuvoFake.clicks + zuvoFake.keys").toInt(), 0);
    // Still "idle", so the user's Ctrl+A selected nothing; selectAllContent below is the one way
    // to select while locked.
    EXPECT_EQ(evaluate(d.page(), "document.body.dataset.state").toString(), "idle");

    // The select-all gesture may not open windows while locked.
    evaluate(d.page(), "window.zuvoOpenOnSelect = true");
    d.webView()->selectAllContent();
    EXPECT_TRUE(
        waitUntil([&] { return evaluate(d.page(), "document.body.dataset.state").toString() == "selected"; }, 5000));
    // The selection arrives without the page seeing a key press, so the count stays at 0.
    EXPECT_EQ(evaluate(d.page(), "zuvoFake.keys").toInt(), 0);
    EXPECT_TRUE(waitUntil([&] { return d.page()->refusedPopups() == 1; }, 5000));
    EXPECT_TRUE(d.popups().empty());
    evaluate(d.page(), "window.zuvoOpenOnSelect = false");

    // The same click and key now count, which shows that the zeros above came from the lock and
    // not from a wrong spot or widget. Exactly 1 each also means that input from the locked time
    // was dropped and not delivered late.
    d.webView()->setLocked(false);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClick(input, Qt::Key_X);
    EXPECT_TRUE(waitUntil([&] { return evaluate(d.page(), "zuvoFake.clicks").toInt() == 1; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return evaluate(d.page(), "zuvoFake.keys").toInt() == 1; }, 5000));
}

TEST_F(MiroWebDriverTest, TheClipboardHookRunsOncePerFrameIncludingTheIframe)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    d.page()->load(service.url("/app/board/b1/"));
    ASSERT_TRUE(waitForContent(d.page(), "<h1>Board</h1>"));
    // The iframe loads on its own and may lag behind the outer page. A strict null means that the
    // hook ran and has stored nothing yet; without the hook the property would be undefined.
    ASSERT_TRUE(waitUntil(
        [&] {
            return evaluate(d.page(), "document.getElementById('frame').contentWindow.__zuvoHtml === null").toBool();
        },
        5000));
    EXPECT_TRUE(evaluate(d.page(), "window.__zuvoHtml === null").toBool());
    // Running the hook again wraps nothing a second time.
    EXPECT_TRUE(evaluate(d.page(), "(function () { const before = DataTransfer.prototype.setData; "
                                       + MiroPageScripts::clipboardHook()
                                       + " return before === DataTransfer.prototype.setData; })()")
                    .toBool());
    // The wrapper stores the HTML and still calls the original.
    EXPECT_EQ(evaluate(d.page(), "(function () { const t = new DataTransfer(); t.setData('text/html', '<b>x</b>'); "
                                 "return window.__zuvoHtml + '|' + t.getData('text/html'); })()")
                  .toString(),
              "<b>x</b>|<b>x</b>");
    // Each frame has its own DataTransfer and its own __zuvoHtml, so the object is made with the
    // iframe's constructor to go through the iframe's wrapper.
    const QString frameResult = evaluate(d.page(),
                                         "(function () { const w = document.getElementById('frame').contentWindow;"
                                         " const t = new w.DataTransfer(); t.setData('text/html', 'in frame');"
                                         " return w.__zuvoHtml; })()")
                                    .toString();
    EXPECT_EQ(frameResult, "in frame");
}

TEST_F(MiroWebDriverTest, PageScriptsReportThrowsTimeoutsAndValues)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    // Two seconds leave room for the 50 ms script and let the promise that never settles end soon.
    const MiroScriptTiming quick{std::chrono::seconds(2), std::chrono::milliseconds(20)};
    auto run = [&](const QString& body) { return outcomeOf(runMiroPageScript(d.page(), body, quick, nullptr)); };

    // The body may await and return, so it is run as an asynchronous function. The value is there
    // only after 50 ms, so an immediate look at the result would not find it.
    const auto value = run("await new Promise(r => setTimeout(r, 50)); return {a: 1, b: 'two'};");
    ASSERT_TRUE(std::holds_alternative<QVariant>(value));
    EXPECT_EQ(std::get<QVariant>(value).toMap().value("b").toString(), "two");

    const auto thrown = run("throw new Error('boom');");
    ASSERT_TRUE(std::holds_alternative<Failure>(thrown));
    EXPECT_EQ(std::get<Failure>(thrown).text, "boom");

    const auto never = run("await new Promise(function () {});");
    ASSERT_TRUE(std::holds_alternative<Failure>(never));
    EXPECT_EQ(std::get<Failure>(never).text, "The Miro page did not answer in time.");

    // 67,108,865 characters, one more than 64 * 1024 * 1024. It must be reported as an error and
    // not handed over cut short.
    const auto large = run("return 'x'.repeat(64 * 1024 * 1024 + 1);");
    ASSERT_TRUE(std::holds_alternative<Failure>(large));
    EXPECT_EQ(std::get<Failure>(large).text, "The page's answer is too large.");

    const auto nothing = run("return undefined;");
    // A script without a result has still succeeded: it gives an invalid QVariant, not a time-out
    // or an error.
    ASSERT_TRUE(std::holds_alternative<QVariant>(nothing));
    EXPECT_FALSE(std::get<QVariant>(nothing).isValid());
}

TEST_F(MiroWebDriverTest, PopupsOpenOnAGestureAsSignInWindowsAndCloseThemselves)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    // Without a user gesture a page opens nothing.
    evaluate(d.page(), "window.open('/popup/', '_blank'); true");
    runEventsFor(300); // a bounded wait: no popup may open
    EXPECT_TRUE(d.popups().empty());

    // The middle of the button in viewport coordinates, which match the widget's own as long as
    // the page is not zoomed.
    const QVariantList rect = evaluate(d.page(),
                                       "(function () { const r = document.getElementById('open')"
                                       ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                                  .toList();
    // An evaluation without an answer gives an empty list, and the indexing below would then run
    // past its end.
    ASSERT_EQ(rect.size(), 2);
    const QPoint at(int(rect[0].toDouble()), int(rect[1].toDouble()));
    // A click through the widget counts as a user gesture in the engine, unlike the window.open
    // call from a script above.
    QTest::mouseClick(d.webView()->focusProxy(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([&] { return d.popups().size() == 1; }, 10000));
    QWidget* popup = d.popups().front();
    EXPECT_EQ(popup->windowTitle(), "Sign in");
    EXPECT_EQ(popup->size(), QSize(600, 700));

    auto* view = popup->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitForContent(view->page(), "pop-up"));
    EXPECT_TRUE(evaluate(view->page(), "window.__zuvoHtml === null").toBool()); // the clipboard hook runs there too
    // window.close() has no value of its own; the trailing true gives the evaluation a plain
    // result.
    evaluate(view->page(), "window.close(); true");
    // The driver must drop the closed window from its list by itself, so `popup` and `view` are
    // not used after this.
    EXPECT_TRUE(waitUntil([&] { return d.popups().empty(); }, 10000));
}

TEST_F(MiroWebDriverTest, ALoadThatDoesNotFinishIsStoppedAfterTheTimeout)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    MiroDriverTiming timing = d.timing();
    // Shortened only after signIn, so the 800 ms can't cut the sign-in short.
    timing.loadTimeout = std::chrono::milliseconds(800);
    d.setTiming(timing);
    d.load(service.url("/app/board/stall/"));
    // The load must first be seen to run; otherwise the next check could pass before it had even
    // started.
    ASSERT_TRUE(waitUntil([&] { return d.isLoading(); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return !d.isLoading(); }, 5000));
}

// Beyond the system's roots a page trusts only what code installed; no
// setting or variable of the user's adds a certificate.
TEST_F(MiroWebDriverTest, OnlyTheInstalledTrustAcceptsTheFakeCertificate)
{
    // Puts the fake's fingerprint where a user could, in the settings and the environment, and
    // takes away the trust set by code. The destructor undoes all of it, also when an ASSERT
    // leaves the test early.
    struct UserTrust {
        SettingsSandbox settings; // the user's settings, with the fingerprint in them
        UserTrust()
        {
            RawSettings().setValue("miroTestCertificateSHA256", FakeMiroPages::certificateFingerprint());
            qputenv("ZUVO_MIRO_TEST_CERT_SHA256", FakeMiroPages::certificateFingerprint().toLatin1());
            // The trust is set for the whole MiroWebPage class, so later tests in this process
            // would lack it if the destructor did not install it again.
            MiroWebPage::setCertificateTrust(nullptr);
        }
        // Runs before the `settings` member is destroyed, so the value is removed while the
        // sandbox is still in place.
        ~UserTrust()
        {
            RawSettings().remove("miroTestCertificateSHA256");
            qunsetenv("ZUVO_MIRO_TEST_CERT_SHA256");
            trustTheFakeCertificate();
        }
    };
    MiroWebDriver& d = makeDriver();
    int finished = 0;
    // loadFinished is emitted for failed loads too, so the refused one also raises the count and
    // the wait below can end.
    QObject::connect(d.page(), &QWebEnginePage::loadFinished, d.page(), [&] { ++finished; });
    {
        // The inner block ends the trust's life before signIn, which needs the fake's certificate
        // accepted again.
        const UserTrust trust;
        d.page()->load(d.loginURL());
        ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
        // The handshake was refused: no request reached the fake.
        EXPECT_TRUE(server.requests().empty());
    }
    signIn(d); // the tests' trust, installed again
    EXPECT_FALSE(server.requests().empty());
}

TEST_F(MiroWebDriverTest, MainFrameNavigationsGoOnlyToHttps)
{
    MiroWebDriver& d = makeDriver();
    signIn(d);
    d.page()->load(QUrl("data:text/html,<p>plain</p>"));
    runEventsFor(500); // a bounded wait: the page must stay where it is
    // The address is still the dashboard's, so the data: page was refused and did not replace it.
    EXPECT_EQ(d.page()->url().path(), FakeMiroPages::orgDashboardPath());
    EXPECT_FALSE(MiroWebPage::userAgentWithoutQtToken(profile->httpUserAgent()).contains("QtWebEngine"));
    // Stripping the token a second time changes nothing, so the profile already sends a user agent
    // without it.
    EXPECT_EQ(profile->httpUserAgent(), MiroWebPage::userAgentWithoutQtToken(profile->httpUserAgent()));
}

} // namespace
