/*
 * Runs captureMiroBoard against a scripted page in place of a real one. capture() drives the
 * coroutine to its end and turns the result into a variant of HTML text or one of two error types,
 * so a test can look at the outcome and then at what the page recorded: loads, copies, lock and
 * focus. The tables vary the copy counts, the address shown and the loading state. The last two
 * tests need no page: they check the board URLs, the test of the shown address and the conversion
 * of a script's result.
 */
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Capture/MiroBoardCapture.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Capture/MiroPageScriptError.h"
#include "core/Miro/Transport/MiroTransportError.h"

#include <QTimer>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <variant>

using namespace zuvo;
using namespace std::chrono_literals;

namespace {

// Port 443 does not show in the expected URLs below, while the 8443 of another service does.
const MiroService service{QStringLiteral("miro.test"), 443};

// A page whose copies give scripted widget counts: 0 means "nothing usable",
// -1 a failing copy script. It records locking and every step.
class ScriptedPage : public MiroCapturePage {
public:
    std::vector<int> counts;
    QUrl shownURL;
    bool loading = false;
    bool locked = false;
    bool focused = false;
    // Starts true and is ANDed with the lock state at each copy, so one unlocked copy makes it
    // false for good. It also stays true when no copy was made.
    bool wasLockedWhileCopying = true;
    int copies = 0;
    std::vector<QUrl> loads;

    void setLocked(bool value) override { locked = value; }
    void load(const QUrl& url) override
    {
        loads.push_back(url);
        // Only an empty address follows the load, so a test can preset a sign-in page or another
        // board as if the load had been redirected there.
        if (shownURL.isEmpty())
            shownURL = url;
    }
    bool isLoading() const override { return loading; }
    QUrl url() const override { return shownURL; }
    void selectAll() override { focused = true; }
    void resignFocus() override { focused = false; }
    QCoro::Task<std::optional<MiroCopyResult>> copy() override
    {
        wasLockedWhileCopying = wasLockedWhileCopying && locked;
        // The last count repeats once the script runs out, so {0} gives nothing usable on each
        // attempt, and {10, 12, 12} reads indexes 0, 1, 2 and then 2 again.
        const int count = counts.empty() ? 0 : counts[std::min<std::size_t>(copies, counts.size() - 1)];
        // Raised before the throw and the empty return, so those attempts count too and the first
        // copy is #1 in the HTML.
        ++copies;
        if (count < 0)
            throw MiroPageScriptError(QStringLiteral("boom"));
        if (count == 0)
            co_return std::nullopt;
        co_return MiroCopyResult{QStringLiteral("html %1 #%2").arg(count).arg(copies), count};
    }
};

using Outcome = std::variant<QString, MiroBackupError, MiroTransportError>;

// Runs one capture to its end. QCoro::waitFor spins an event loop until the task finishes, so
// timers fire meanwhile, and the locals that the lambda takes by reference outlive the coroutine.
Outcome capture(ScriptedPage& page, const QString& id, int attempts = 30,
                std::shared_ptr<MiroCancellation> cancellation = nullptr)
{
    auto run = [&]() -> QCoro::Task<Outcome> {
        try {
            co_return co_await captureMiroBoard(page, service, id, MiroCaptureTiming{1ms, 1ms, attempts}, cancellation);
        } catch (const MiroBackupError& error) {
            co_return error;
        } catch (const MiroTransportError& error) {
            co_return error;
        }
    };
    return QCoro::waitFor(run());
}

TEST(MiroBoardCapture, ReturnsOnceTwoCopiesInARowAgree)
{
    struct Case {
        std::vector<int> counts;
        int copies;
        QString html;
    };
    // In the first row 10 and 12 differ, so copy 3 is the first to match the one before it, and
    // its HTML is the one returned.
    const Case cases[] = {
        {{10, 12, 12}, 3, "html 12 #3"},
        {{10, 0, 10}, 3, "html 10 #3"},  // an attempt without a result keeps the last count
        {{10, -1, 10}, 3, "html 10 #3"}, // so does a failing copy script
        {{5, 5}, 2, "html 5 #2"},        // never on the first copy
    };
    for (const Case& c : cases) {
        ScriptedPage page;
        page.counts = c.counts;
        const Outcome outcome = capture(page, QStringLiteral("b1"));
        ASSERT_TRUE(std::holds_alternative<QString>(outcome));
        EXPECT_EQ(std::get<QString>(outcome), c.html);
        EXPECT_EQ(page.copies, c.copies);
        EXPECT_FALSE(page.locked);
        EXPECT_FALSE(page.focused);
        EXPECT_TRUE(page.wasLockedWhileCopying);
        ASSERT_EQ(page.loads.size(), 1u);
        EXPECT_EQ(page.loads[0].toString(), "https://miro.test/app/board/b1/");
    }
}

TEST(MiroBoardCapture, EndsWithTheRightErrorAndUnlocked)
{
    struct Case {
        QString id;
        QString shown;
        bool loading;
        std::vector<int> counts;
        MiroBackupError::Kind kind;
        int copies;
    };
    // With 4 attempts, {1, 2, 3, 4, 5} has no two equal neighbours and the 5 is not reached. Rows
    // expecting 0 copies must fail on the shown address alone, although {3} would agree with
    // itself on the second copy.
    const Case cases[] = {
        {"b1", "", false, {0}, MiroBackupError::Kind::nothingCopied, 4},
        {"b1", "", false, {1, 2, 3, 4, 5}, MiroBackupError::Kind::nothingCopied, 4},
        {"b1", "https://miro.test/login/?next=x", false, {3}, MiroBackupError::Kind::signInNeeded, 0},
        {"b1", "https://accounts.example/", false, {3}, MiroBackupError::Kind::signInNeeded, 0},
        {"b1", "https://miro.test/app/board/other/", false, {3}, MiroBackupError::Kind::noAccess, 0},
        // Still loading: the check passes and the copies decide.
        {"b1", "https://miro.test/login/", true, {0}, MiroBackupError::Kind::nothingCopied, 4},
    };
    for (const Case& c : cases) {
        ScriptedPage page;
        page.counts = c.counts;
        // An empty string gives an empty QUrl, which load() then replaces with the board's own
        // address.
        page.shownURL = QUrl(c.shown);
        page.loading = c.loading;
        const Outcome outcome = capture(page, c.id, 4);
        ASSERT_TRUE(std::holds_alternative<MiroBackupError>(outcome)) << c.shown.toStdString();
        EXPECT_EQ(std::get<MiroBackupError>(outcome).kind(), c.kind) << c.shown.toStdString();
        EXPECT_EQ(page.copies, c.copies);
        EXPECT_FALSE(page.locked);
        EXPECT_FALSE(page.focused);
    }
}

// The page before may still be on screen while the board's page loads: its
// copies agree with each other but must not be taken for the board.
TEST(MiroBoardCapture, CopiesTakenWhileThePageLoadsDoNotCount)
{
    class LoadingPage : public ScriptedPage {
    public:
        int loadingCopies = 0; // the first copies happen while loading
        QCoro::Task<std::optional<MiroCopyResult>> copy() override
        {
            auto result = co_await ScriptedPage::copy();
            // The base copy has already raised the counter, so with loadingCopies 2 the flag drops
            // during the second copy, just before its result is returned.
            if (copies >= loadingCopies)
                loading = false;
            co_return result;
        }
    };
    struct Case {
        int loadingCopies;
        std::vector<int> counts;
        QString html;
    };
    // If copies taken while loading counted, the first row would end with "html 7 #2".
    const Case cases[] = {
        {2, {7, 7, 9, 9}, "html 9 #4"}, // the old board's two agreeing copies are passed over
        {1, {7, 9, 9}, "html 9 #3"},
        {0, {9, 9}, "html 9 #2"},
    };
    for (const Case& c : cases) {
        LoadingPage page;
        page.counts = c.counts;
        page.loading = c.loadingCopies > 0;
        page.loadingCopies = c.loadingCopies;
        const Outcome outcome = capture(page, QStringLiteral("b1"));
        ASSERT_TRUE(std::holds_alternative<QString>(outcome)) << c.loadingCopies;
        EXPECT_EQ(std::get<QString>(outcome), c.html);
    }
}

// An empty id yields no URL, as BoardPageURLsAndChecks also shows, so the capture must end with
// noAccess before load() is called.
TEST(MiroBoardCapture, AnIdThatFormsNoURLLoadsAndLocksNothing)
{
    ScriptedPage page;
    page.locked = false;
    const Outcome outcome = capture(page, QString());
    ASSERT_TRUE(std::holds_alternative<MiroBackupError>(outcome));
    EXPECT_EQ(std::get<MiroBackupError>(outcome).kind(), MiroBackupError::Kind::noAccess);
    EXPECT_TRUE(page.loads.empty());
}

TEST(MiroBoardCapture, CancellingDuringAWaitUnlocks)
{
    ScriptedPage page;
    page.counts = {0};
    auto cancellation = std::make_shared<MiroCancellation>();
    // Fires inside the event loop that waitFor runs. A count of 0 never brings two agreeing
    // copies, and 100000 attempts with 1 ms timings outlast the 30 ms, so cancelling is what ends
    // the capture.
    QTimer::singleShot(30, cancellation.get(), [&] { cancellation->cancel(); });
    const Outcome outcome = capture(page, QStringLiteral("b1"), 100000, cancellation);
    ASSERT_TRUE(std::holds_alternative<MiroTransportError>(outcome));
    EXPECT_EQ(std::get<MiroTransportError>(outcome).kind(), MiroTransportError::Kind::cancelled);
    EXPECT_FALSE(page.locked);
}

TEST(MiroBoardCapture, BoardPageURLsAndChecks)
{
    EXPECT_EQ(miroBoardPageURL(service, "uXjV=-_9")->toString(QUrl::FullyEncoded),
              "https://miro.test/app/board/uXjV=-_9/");
    EXPECT_EQ(miroBoardPageURL(service, "a b")->toString(QUrl::FullyEncoded), "https://miro.test/app/board/a%20b/");
    // The slash is escaped as %2F, so the id stays a single path segment and its dots cannot climb
    // to another path.
    EXPECT_EQ(miroBoardPageURL(service, "a/../x")->toString(QUrl::FullyEncoded),
              "https://miro.test/app/board/a%2F..%2Fx/");
    EXPECT_EQ(miroBoardPageURL(service, ""), std::nullopt);
    EXPECT_EQ(miroBoardPageURL(MiroService{"localhost", 8443}, "b")->toString(), "https://localhost:8443/app/board/b/");
    // The decoded path is compared with the id as it is.
    EXPECT_NO_THROW(checkMiroBoardPage(service, false, QUrl("https://miro.test/app/board/a%20b/"), "a b"));
    // Neither the case of the host nor a query matters, but the host must match as a whole: the
    // subdomain below is refused.
    EXPECT_NO_THROW(checkMiroBoardPage(service, false, QUrl("https://MIRO.test/app/board/b/?x"), "b"));
    EXPECT_NO_THROW(checkMiroBoardPage(service, false, QUrl(), "b"));
    EXPECT_THROW(checkMiroBoardPage(service, false, QUrl("https://sub.miro.test/app/board/b/"), "b"), MiroBackupError);
}

TEST(MiroBoardCapture, CopyResultsAreCheckedForTypeAndSize)
{
    auto map = [](QVariant html, QVariant count) { return QVariant(QVariantMap{{"html", html}, {"count", count}}); };
    EXPECT_EQ(copyResultFromScript(map("h", 3.0)), (MiroCopyResult{"h", 3}));
    EXPECT_EQ(copyResultFromScript(map("h", 3)), (MiroCopyResult{"h", 3}));
    // Refused are a value that is no map, a missing or mistyped field, and a count that is zero,
    // negative, fractional or infinite. A whole double such as 3.0 passes above.
    for (const QVariant& bad :
         {QVariant(), QVariant("text"), map("h", 0.0), map("h", 2.5), map("h", -1), map("h", "3"), map(3, 3),
          map(QVariant(), 3), QVariant(QVariantMap{{"html", "h"}}), map("h", std::numeric_limits<double>::infinity())})
        EXPECT_EQ(copyResultFromScript(bad), std::nullopt) << bad.toString().toStdString();
    // One character over the limit is enough to refuse the text.
    EXPECT_EQ(copyResultFromScript(map(QString(kMaxPageScriptText + 1, QChar('x')), 3)), std::nullopt);
}

} // namespace
