/*
 * Runs the Qt network transport against a local HTTPS server and checks what it sends, what it
 * returns and when it gives up. Each test scripts answers by path, fetches through fetchNow and
 * then looks at the outcome and often at the server's request log. An HTTP error status comes back
 * as a response, while refused addresses, broken or oversized bodies, time limits and cancellation
 * come back as error kinds. The groups cover cookies and redirects, progress, body files and
 * compression, then slow and endless answers. The last test feeds the pace rule with byte totals
 * directly, without a network.
 */
#include "MiroTestSupport.h"

#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/TransferPace.h"
#include "support/TempDir.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

class TransportTest : public ::testing::Test {
protected:
    MiroRequest request(const QString& host, const QString& path, std::optional<QString> cookie = std::nullopt)
    {
        MiroRequest r;
        r.url = server.url(host, path);
        r.cookie = std::move(cookie);
        return r;
    }

    FakeMiroServer server;
    // Declared after the server, since it is built from the server's port.
    std::shared_ptr<QtNetworkMiroTransport> transport = fakeTransport(server);
};

// A made-up header with two cookies, so a test can check that both names arrive.
const QString secret = QStringLiteral("session=s3cr3t; token=abc");

TEST_F(TransportTest, CookieGoesOnlyToTheServiceHostAndPortOverHttps)
{
    // Same host name but another port, which is enough to make it a different service.
    FakeMiroServer otherPort;
    server.answer("/x", {FakeAnswer::ok("hi", "text/plain")});
    otherPort.answer("/x", {FakeAnswer::ok("hi", "text/plain")});
    struct Case {
        QUrl url;
        bool withCookie;
        bool expectCookie;
    };
    // The cookie is expected when host and port both match, ignoring the host's letter case. The
    // loopback address reaches the same server but is another host by name.
    const Case cases[] = {
        {server.url("localhost", "/x"), true, true},     {server.url("LOCALHOST", "/x"), true, true},
        {server.url("127.0.0.1", "/x"), true, false},    {server.url("localhost", "/x"), false, false},
        {otherPort.url("localhost", "/x"), true, false},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that exactly one request can be expected.
        server.clearLog();
        otherPort.clearLog();
        MiroRequest r;
        r.url = c.url;
        if (c.withCookie)
            r.cookie = secret;
        const FetchOutcome outcome = fetchNow(*transport, r);
        ASSERT_FALSE(errorKind(outcome)) << c.url.toString().toStdString();
        // The case's port tells which of the two servers got the request.
        const auto& log = c.url.port() == server.port() ? server.requests() : otherPort.requests();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].hasCookie, c.expectCookie) << c.url.toString().toStdString();
        if (c.expectCookie) {
            EXPECT_EQ(log[0].cookieNames, (QStringList{"session", "token"}));
        }
    }
}

TEST_F(TransportTest, RedirectToAnotherHostDropsTheCookieAndReturnsItsAnswer)
{
    // Both addresses lead to this server, so its one log holds both steps and shows the cookie
    // present on the first and gone on the second.
    server.answer("/start", {FakeAnswer::redirect(302, server.url("127.0.0.1", "/image").toEncoded())});
    server.answer("/image", {FakeAnswer::ok("PNGDATA", "image/png")});
    const FetchOutcome outcome = fetchNow(*transport, request("localhost", "/start", secret));
    const auto& response = std::get<MiroResponse>(outcome);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.data, "PNGDATA");
    EXPECT_EQ(response.contentType, QString("image/png"));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requests()[0].hasCookie);
    EXPECT_EQ(server.requests()[1].host, "127.0.0.1");
    EXPECT_FALSE(server.requests()[1].hasCookie);
}

TEST_F(TransportTest, RelativeLocationResolvesAgainstTheCurrentURL)
{
    // Resolved against /a/start, "../b/next?x=1" becomes /b/next?x=1 on the same host, so the
    // query arrives and the cookie goes along.
    server.answer("/a/start", {FakeAnswer::redirect(307, "../b/next?x=1")});
    server.answer("/b/next", {FakeAnswer::ok("done", "text/plain")});
    const auto response = std::get<MiroResponse>(fetchNow(*transport, request("localhost", "/a/start", secret)));
    EXPECT_EQ(response.data, "done");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].query, "x=1");
    EXPECT_TRUE(server.requests()[1].hasCookie); // still the service host
}

TEST_F(TransportTest, RedirectsThatAreNotFollowedComeBackAsResponses)
{
    FakeAnswer noLocation = FakeAnswer::withStatus(301, "gone");
    struct Case {
        FakeAnswer answer;
        int status;
    };
    // Not followed: a target that is not https, a missing Location, and a 300, even though its
    // target is https.
    const Case cases[] = {
        {FakeAnswer::redirect(302, "http://localhost/plain"), 302},
        {FakeAnswer::redirect(301, "file:///etc/passwd"), 301},
        {noLocation, 301},
        {FakeAnswer::redirect(300, "https://localhost/other"), 300},
    };
    for (const Case& c : cases) {
        server.clearLog();
        server.answer("/r", {c.answer});
        const FetchOutcome outcome = fetchNow(*transport, request("localhost", "/r"));
        ASSERT_FALSE(errorKind(outcome));
        const auto& response = std::get<MiroResponse>(outcome);
        EXPECT_EQ(response.status, c.status);
        // The caller gets the redirect's own body, and the single logged request shows that no
        // second address was tried.
        EXPECT_EQ(response.data, c.answer.body);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(TransportTest, FourRedirectsAreFollowedAndAFifthFails)
{
    // Each hop points to the next; hop5 is then answered for real, so hop1 reaches it after four
    // redirects.
    for (int hop = 1; hop <= 5; ++hop)
        server.answer(QStringLiteral("/hop%1").arg(hop),
                      {FakeAnswer::redirect(302, QStringLiteral("/hop%1").arg(hop + 1).toUtf8())});
    server.answer("/hop5", {FakeAnswer::ok("end", "text/plain")});
    const FetchOutcome four = fetchNow(*transport, request("localhost", "/hop1"));
    ASSERT_FALSE(errorKind(four));
    EXPECT_EQ(std::get<MiroResponse>(four).data, "end");

    // Now hop5 redirects as well, which makes a fifth.
    server.answer("/hop5", {FakeAnswer::redirect(302, "/hop6")});
    server.answer("/hop6", {FakeAnswer::ok("end", "text/plain")});
    server.clearLog();
    EXPECT_EQ(errorKind(fetchNow(*transport, request("localhost", "/hop1"))),
              MiroTransportError::Kind::tooManyRedirects);
    // hop1 to hop5 were asked for. The limit strikes on hop5's answer, before hop6 is requested.
    EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(TransportTest, ErrorStatusesAreResponsesWithoutProgress)
{
    // The transport passes these on for its caller to judge. The body arrives whole, but its bytes
    // do not count as progress of a download.
    for (const int status : {400, 401, 403, 404, 407, 418, 429, 451, 500, 503, 599}) {
        server.answer("/e", {FakeAnswer::withStatus(status, QByteArray(5000, 'x'))});
        int progressCalls = 0;
        MiroRequest r = request("localhost", "/e");
        r.onProgress = [&](double) { ++progressCalls; };
        const FetchOutcome outcome = fetchNow(*transport, r);
        ASSERT_FALSE(errorKind(outcome)) << status;
        EXPECT_EQ(std::get<MiroResponse>(outcome).status, status);
        EXPECT_EQ(std::get<MiroResponse>(outcome).data.size(), 5000);
        EXPECT_EQ(progressCalls, 0) << status;
    }
}

TEST_F(TransportTest, ProgressRisesInStepsOfAtLeastTwoPercentForAKnownLength)
{
    // Ten pieces of 40000 bytes each move the fraction by about a tenth, well above the smallest
    // step.
    FakeAnswer slow = FakeAnswer::ok(QByteArray(400000, 'p'));
    slow.pieces = 10;
    slow.pieceIntervalMs = 25;
    server.answer("/slow", {slow});
    std::vector<double> fractions;
    MiroRequest r = request("localhost", "/slow");
    r.onProgress = [&](double f) { fractions.push_back(f); };
    ASSERT_FALSE(errorKind(fetchNow(*transport, r)));
    ASSERT_GE(fractions.size(), 2u);
    // Steps of at least 0.02 fit into the range up to 1 no more than 50 times.
    EXPECT_LE(fractions.size(), 50u);
    EXPECT_GE(fractions[0], 0.02);
    // The tiny allowance is for rounding when two fractions are subtracted.
    for (std::size_t i = 1; i < fractions.size(); ++i)
        EXPECT_GE(fractions[i] - fractions[i - 1], 0.02 - 1e-12);
    EXPECT_LE(fractions.back(), 1.0);

    // Chunked encoding announces no length, so there is nothing to take a fraction of: the body
    // arrives whole and no progress is reported.
    FakeAnswer chunked = slow;
    chunked.chunked = true;
    server.answer("/chunked", {chunked});
    fractions.clear();
    r.url = server.url("localhost", "/chunked");
    const FetchOutcome outcome = fetchNow(*transport, r);
    ASSERT_FALSE(errorKind(outcome));
    EXPECT_EQ(std::get<MiroResponse>(outcome).data.size(), 400000);
    EXPECT_TRUE(fractions.empty());
}

TEST_F(TransportTest, SetCookieIsNeverSentBack)
{
    FakeAnswer setting = FakeAnswer::ok("a", "text/plain");
    setting.headers.emplace_back("Set-Cookie", "tracker=1; Path=/");
    server.answer("/set", {setting});
    server.answer("/after", {FakeAnswer::ok("b", "text/plain")});
    ASSERT_FALSE(errorKind(fetchNow(*transport, request("localhost", "/set"))));
    // Held to the end of the test, so both fetches below fall within one run. Without it a cookie
    // could be missing merely because each fetch started afresh.
    const auto run = transport->beginRun(); // the same manager for both
    ASSERT_FALSE(errorKind(fetchNow(*transport, request("localhost", "/set"))));
    ASSERT_FALSE(errorKind(fetchNow(*transport, request("localhost", "/after"))));
    // Covers the fetch before the run as well as the two inside it.
    for (const FakeRequest& seen : server.requests())
        EXPECT_FALSE(seen.hasCookie);
}

TEST_F(TransportTest, NonHttpsAddressesAreRefusedBeforeSending)
{
    // Besides other schemes this holds an https address without a host and a text with no scheme.
    // All are refused although the request carries a cookie.
    for (const char* url : {"http://localhost/x", "file:///etc/hosts", "data:image/png;base64,AAAA", "qrc:/x.png",
                            "https:///nohost", "not a url"}) {
        MiroRequest r;
        r.url = QUrl(QString::fromLatin1(url));
        r.cookie = secret;
        EXPECT_EQ(errorKind(fetchNow(*transport, r)), MiroTransportError::Kind::refusedURL) << url;
    }
    // The refusal comes before any traffic.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransportTest, TruncatedBodiesAndOversizedBodiesFail)
{
    // The answer breaks off after 3000 of its 10000 bytes, and a partial body must not pass for a
    // whole one.
    FakeAnswer truncated = FakeAnswer::ok(QByteArray(10000, 't'));
    truncated.truncateAt = 3000;
    server.answer("/cut", {truncated});
    EXPECT_EQ(errorKind(fetchNow(*transport, request("localhost", "/cut"))),
              MiroTransportError::Kind::badServerResponse);

    // Here the length is announced, so the excess over 4096 is known from the headers.
    server.answer("/big", {FakeAnswer::ok(QByteArray(10000, 'b'))});
    MiroRequest capped = request("localhost", "/big");
    capped.maxBodyBytes = 4096;
    EXPECT_EQ(errorKind(fetchNow(*transport, capped)), MiroTransportError::Kind::tooLarge);

    // Here nothing is announced, so the bytes have to be counted as they come in.
    FakeAnswer unannounced = FakeAnswer::ok(QByteArray(10000, 'b'));
    unannounced.chunked = true;
    unannounced.pieces = 5;
    server.answer("/bigchunks", {unannounced});
    capped.url = server.url("localhost", "/bigchunks");
    EXPECT_EQ(errorKind(fetchNow(*transport, capped)), MiroTransportError::Kind::tooLarge);
}

// The zlib stream of `bytes`, as a "deflate" Content-Encoding carries it.
QByteArray deflated(const QByteArray& bytes)
{
    return qCompress(bytes).mid(4); // qCompress puts the length in front
}

// An answer with status 200 can still fail below HTTP, in unpacking or by ending early. Each
// failure must give the same error kind and leave no file behind, while a sound compressed body is
// stored unpacked.
TEST_F(TransportTest, AnyErrorQtReportsForAnAnswerBelow400FailsTheExchange)
{
    TempDir dir;
    struct Case {
        const char* path;
        FakeAnswer answer;
        std::optional<QByteArray> body; // none: the fetch fails
    };
    FakeAnswer bomb = FakeAnswer::ok(deflated(QByteArray(64 * 1024 * 1024, '\0')), "image/png");
    // Tells the client to unpack the body, which sets off the decompression under test.
    bomb.headers = {{"Content-Encoding", "deflate"}};
    FakeAnswer encoded = FakeAnswer::ok(deflated("a small encoded body"), "text/plain");
    encoded.headers = {{"Content-Encoding", "deflate"}};
    FakeAnswer garbled = FakeAnswer::ok("this is not deflate data at all", "image/png");
    garbled.headers = {{"Content-Encoding", "deflate"}};
    FakeAnswer shortOfItsLength = FakeAnswer::ok(QByteArray(500, 's'));
    // The fake's own length is left out so the false one below stands: 1000 bytes promised, 500
    // sent, then the connection closes.
    shortOfItsLength.omitLength = true;
    shortOfItsLength.headers = {{"Content-Length", "1000"}, {"Connection", "close"}};
    const Case cases[] = {
        {"/bomb", bomb, std::nullopt},
        {"/garbled", garbled, std::nullopt},
        {"/short", shortOfItsLength, std::nullopt},
        {"/encoded", encoded, QByteArray("a small encoded body")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.answer(c.path, {c.answer});
        MiroRequest r = request("localhost", c.path);
        // "/bomb" is written to "bomb.part"; mid(1) drops the slash.
        r.bodyFile = dir.file(QString(c.path).mid(1) + ".part");
        const FetchOutcome outcome = fetchNow(*transport, r);
        if (c.body) {
            ASSERT_FALSE(errorKind(outcome));
            // The file holds the unpacked text, not the bytes that were sent.
            EXPECT_EQ(dir.read(QString(c.path).mid(1) + ".part"), *c.body);
        } else {
            EXPECT_EQ(errorKind(outcome), MiroTransportError::Kind::badServerResponse);
            EXPECT_FALSE(QFile::exists(*r.bodyFile)) << "a failed exchange leaves no body file";
        }
    }
}

// A "zip bomb" (64 MiB of zeros in 64 KiB) and a body that is not deflate
// data at all: Qt unpacks neither, and the failure says so in full.
TEST_F(TransportTest, ACompressedBodyThatCannotBeUnpackedSaysWhy)
{
    FakeAnswer bomb = FakeAnswer::ok(deflated(QByteArray(64 * 1024 * 1024, '\0')), "image/png");
    bomb.headers = {{"Content-Encoding", "deflate"}};
    FakeAnswer garbled = FakeAnswer::ok("this is not deflate data at all", "image/png");
    garbled.headers = {{"Content-Encoding", "deflate"}};
    server.answer("/bomb", {bomb});
    server.answer("/garbled", {garbled});
    for (const char* path : {"/bomb", "/garbled"}) {
        SCOPED_TRACE(path);
        // No body file this time, so the check covers a body kept in memory.
        const FetchOutcome outcome = fetchNow(*transport, request("localhost", path));
        ASSERT_EQ(errorKind(outcome), MiroTransportError::Kind::badServerResponse);
        EXPECT_EQ(std::get<MiroTransportError>(outcome).description(),
                  "The server sent a bad response: its compressed body was damaged or would unpack to far more "
                  "than was sent");
    }
}

TEST_F(TransportTest, TheBodyFileIsNamedAfterTheAnswersType)
{
    TempDir dir;
    server.answer("/typed", {FakeAnswer::ok("GIF89a", "image/gif")});
    MiroRequest r = request("localhost", "/typed");
    std::optional<QString> seen;
    // Called with the answer's content type, so the file's name can depend on what the server
    // actually sent.
    r.bodyFileFor = [&](const std::optional<QString>& type) {
        seen = type;
        return dir.file("typed.gif.part");
    };
    ASSERT_FALSE(errorKind(fetchNow(*transport, r)));
    EXPECT_EQ(seen, QStringLiteral("image/gif"));
    EXPECT_EQ(dir.read("typed.gif.part"), "GIF89a");
}

TEST_F(TransportTest, AFetchThatKeepsThePaceEndsWhenItsTimeIsUp)
{
    // Ten bytes a second is above the pace floor: only the fetch's own bound ends it.
    FakeAnswer trickle = FakeAnswer::ok("0123456789", "image/png");
    // The body never ends by itself, and a piece every 100 ms keeps it from looking stalled.
    trickle.endless = true;
    trickle.chunked = true;
    trickle.pieceIntervalMs = 100;
    server.answer("/trickle", {trickle});
    server.answer("/hop", {FakeAnswer::redirect(302, "/trickle")});
    // Fetched directly and through a redirect, since following a redirect must not lift the limit.
    for (const char* path : {"/trickle", "/hop"}) {
        SCOPED_TRACE(path);
        MiroRequest r = request("localhost", path);
        r.maxDuration = std::chrono::milliseconds(600);
        const FetchOutcome outcome = fetchNow(*transport, r);
        ASSERT_EQ(errorKind(outcome), MiroTransportError::Kind::tookTooLong);
        // The limit of 600 ms is told as a whole second, not as zero.
        EXPECT_EQ(std::get<MiroTransportError>(outcome).description(),
                  "The download took too long: more than 1 second");
    }
    server.answer("/quick", {FakeAnswer::ok("quick")});
    MiroRequest r = request("localhost", "/quick");
    // A limit that is not reached leaves the fetch alone.
    r.maxDuration = std::chrono::milliseconds(5000);
    EXPECT_FALSE(errorKind(fetchNow(*transport, r)));
}

TEST_F(TransportTest, BodyStreamsIntoTheGivenFile)
{
    TempDir dir;
    const QByteArray body(300000, 'z');
    server.answer("/file", {FakeAnswer::ok(body)});
    MiroRequest r = request("localhost", "/file");
    r.bodyFile = dir.file("out.part");
    const auto response = std::get<MiroResponse>(fetchNow(*transport, r));
    // With a body file the response holds no data; its size is reported separately so the caller
    // can still check it.
    EXPECT_TRUE(response.data.isEmpty());
    EXPECT_EQ(response.bodySize, body.size());
    EXPECT_EQ(dir.read("out.part"), body);
}

TEST_F(TransportTest, SlowServerTimesOutAndCancellationAborts)
{
    // The answer waits 2 s, far beyond the 200 ms this transport allows.
    FakeAnswer late = FakeAnswer::ok("late");
    late.delayMs = 2000;
    server.answer("/late", {late});
    const auto quick = fakeTransport(server, std::chrono::milliseconds(200));
    EXPECT_EQ(errorKind(fetchNow(*quick, request("localhost", "/late"))), MiroTransportError::Kind::timedOut);

    MiroRequest r = request("localhost", "/late");
    r.cancellation = std::make_shared<MiroCancellation>();
    // Fires while fetchNow is waiting, well before the answer is due. The lambda holds its own
    // reference to the cancellation.
    QTimer::singleShot(100, r.cancellation.get(), [c = r.cancellation] { c->cancel(); });
    EXPECT_EQ(errorKind(fetchNow(*transport, r)), MiroTransportError::Kind::cancelled);
}

TEST_F(TransportTest, EndlessBodiesStopAtTheCapAndAFollowedRedirectsBodyIsNotAwaited)
{
    // The redirect can be followed once its headers are in. Waiting for this body would never end.
    FakeAnswer endless = FakeAnswer::redirect(302, "/image");
    endless.body = QByteArray(16384, 'r');
    endless.endless = true;
    endless.chunked = true;
    server.answer("/start", {endless});
    server.answer("/image", {FakeAnswer::ok("PNGDATA", "image/png")});
    const auto followed = fetchNow(*transport, request("localhost", "/start"));
    ASSERT_FALSE(errorKind(followed));
    EXPECT_EQ(std::get<MiroResponse>(followed).data, QByteArray("PNGDATA"));

    // A redirect that is not followed is the answer: its endless body meets the cap.
    FakeAnswer plain = endless;
    // A plain http target is not followed, so this answer becomes the result and its body has to
    // be read.
    plain.headers = {{"Location", "http://localhost/plain"}};
    server.answer("/plain", {plain});
    MiroRequest capped = request("localhost", "/plain");
    // The cap is 64 times the 16384-byte body, so an endless answer passes it quickly.
    capped.maxBodyBytes = 1024 * 1024;
    EXPECT_EQ(errorKind(fetchNow(*transport, capped)), MiroTransportError::Kind::tooLarge);

    FakeAnswer endlessOK = FakeAnswer::ok(QByteArray(16384, 'o'));
    endlessOK.endless = true;
    // With no length announced, the cap alone can end this one.
    endlessOK.omitLength = true;
    server.answer("/ok", {endlessOK});
    capped.url = server.url("localhost", "/ok");
    EXPECT_EQ(errorKind(fetchNow(*transport, capped)), MiroTransportError::Kind::tooLarge);
}

TEST_F(TransportTest, ABodyThatTricklesFailsAsTimedOutAfterAWindowOfTooLittle)
{
    // A window of 1.2 s standing in for the minute; the body moves 10 bytes a second.
    const auto paced = std::make_shared<QtNetworkMiroTransport>(
        fakeService(server), FakeMiroServer::trustedCertificates(), QtNetworkMiroTransport::defaultTimeout,
        TransferPace::Limits{std::chrono::milliseconds(1200), 256});
    // One byte every 100 ms is about 12 in a window, against the 256 required. Since bytes do keep
    // coming, it is the pace rule that ends the fetch.
    FakeAnswer trickle = FakeAnswer::ok("x", "image/png");
    trickle.endless = true;
    trickle.chunked = true;
    trickle.pieceIntervalMs = 100;
    server.answer("/trickle", {trickle});
    EXPECT_EQ(errorKind(fetchNow(*paced, request("localhost", "/trickle"))), MiroTransportError::Kind::timedOut);

    // A slow body that keeps moving enough arrives whole.
    FakeAnswer steady = FakeAnswer::ok(QByteArray(6000, 's'), "image/png");
    steady.pieces = 20;
    steady.pieceIntervalMs = 100;
    server.answer("/steady", {steady});
    const auto arrived = fetchNow(*paced, request("localhost", "/steady"));
    ASSERT_FALSE(errorKind(arrived));
    EXPECT_EQ(std::get<MiroResponse>(arrived).data.size(), 6000);
}

TEST(TransferPace, TooSlowOnlyOnceAWholeWindowMovedTooLittle)
{
    // Totals are cumulative, as a transfer counts them, not the bytes of each tick.
    struct Case {
        std::vector<qint64> totals; // after each tick
        int slowAtTick;             // -1: never
    };
    const int n = TransferPace::ticksPerWindow;
    // A few ticks longer than the window, so a verdict that comes late would show as a wrong
    // index.
    std::vector<qint64> none(n + 3, 0);
    // Totals run 1000, 2000, 3000 and then grow by one or so per tick. The burst's last tick is
    // index 2, so the first window free of it ends at n + 2; one tick earlier the window still
    // holds the last 1000 bytes and passes.
    std::vector<qint64> burstThenStall(n + 6, 0);
    for (int i = 0; i < n + 6; ++i)
        burstThenStall[i] = i < 3 ? 1000 * (i + 1) : 3000 + i; // a trickle from the 4th tick on
    std::vector<qint64> steady(n * 3);
    for (int i = 0; i < n * 3; ++i)
        steady[i] = 30 * (i + 1); // 360 bytes a window
    // Counted from zero, so index n - 1 is the tick that completes the first window.
    const Case cases[] = {
        {none, n - 1},           // nothing at all: slow once the first window is whole
        {burstThenStall, n + 2}, // slow a window after the burst's last tick
        {steady, -1},
    };
    for (const Case& c : cases) {
        // Fresh for each case, because the pace remembers earlier totals.
        TransferPace pace;
        int slowAt = -1;
        // Stops at the first slow verdict, so the exact tick is compared and not just whether one
        // came.
        for (std::size_t i = 0; i < c.totals.size() && slowAt < 0; ++i)
            if (pace.tooSlowAfterTick(c.totals[i], 256))
                slowAt = int(i);
        EXPECT_EQ(slowAt, c.slowAtTick);
    }
}

} // namespace
