/*
 * Tests how a session turns the cookies of a web engine profile into the Cookie header for one
 * Miro service. Cookies get in either directly through the profile's store or from a local
 * server's answers, and the header is read back by waiting on the session's coroutine. The store
 * works asynchronously, so the tests poll until a change has arrived before they compare. The last
 * test covers when the profile is asked for at all.
 */
#include "ui/Miro/WebEngineMiroSession.h"

#include "core/Miro/Session/StoredCookies.h"
#include "support/TempDir.h"
#include "ui/Miro/MiroConnection.h"
#include "ui/Miro/MiroWebPage.h"
#include "ui/Miro/MiroWebProfile.h"
#include "ui/MiroWindow/MiroWebTestSupport.h"

#include <QNetworkCookie>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// An empty domain is left unset, so the cookie belongs to the host of the origin it is stored
// with. Without an expiry it is a session cookie.
QNetworkCookie cookie(const char* name, const char* value, const QString& domain, std::optional<QDateTime> expires = {})
{
    QNetworkCookie made(name, value);
    if (!domain.isEmpty())
        made.setDomain(domain);
    made.setPath(QStringLiteral("/"));
    if (expires)
        made.setExpirationDate(*expires);
    return made;
}

// Looks in the cookie file on disk, not in the engine, so it can be polled after the profile has
// been deleted.
bool storedCookieNamed(const QString& folder, const QString& name)
{
    for (const MiroCookie& stored : readStoredCookies(storedCookieFile(folder), false))
        if (stored.name == name)
            return true;
    return false;
}

// Cookies seeded into a private (off-the-record) profile reach the header
// through the profile's mirror of the store.
TEST(WebEngineMiroSession, HeaderFromTheCookiesSeededIntoTheProfile)
{
    prepareWebEngine();
    QWebEngineProfile profile;     // off the record: nothing touches the disk
    QWebEnginePage page(&profile); // starts the profile's browser context
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    page.setHtml(QStringLiteral("<p>x</p>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));
    WebEngineMiroSession session(&profile, MiroService{QStringLiteral("miro.example"), 443});
    // No cookies gives no header at all, not an empty one.
    EXPECT_EQ(QCoro::waitFor(session.cookieHeader()), std::nullopt);

    QWebEngineCookieStore* store = profile.cookieStore();
    const QUrl origin(QStringLiteral("https://miro.example/"));
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(2);
    // Only a and b may reach the header. The others each fail for one reason: a subdomain, another
    // host, and an expiry in the past. The value of b has quotes and an equals sign that must be
    // sent as they are.
    store->setCookie(cookie("a", "1", QString(), later), origin);
    store->setCookie(cookie("b", "2 \"x\"=y", QStringLiteral(".miro.example")), origin);
    store->setCookie(cookie("sub", "no", QStringLiteral("sub.miro.example")), QUrl("https://sub.miro.example/"));
    store->setCookie(cookie("other", "no", QString()), QUrl("https://other.example/"));
    store->setCookie(cookie("old", "no", QString(), QDateTime::currentDateTimeUtc().addDays(-1)), origin);
    // Five are set but the expired one need not be kept, so four is enough. Two of the four are
    // for other hosts, so the header has to filter them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.cookies().size() >= 4; }, 10000));

    EXPECT_EQ(QCoro::waitFor(session.cookieHeader()), QString("a=1; b=2 \"x\"=y"));

    // The cookie was set without a domain, and to delete it the host is named as its domain.
    store->deleteCookie(cookie("a", "1", QStringLiteral("miro.example")), origin);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QCoro::waitFor(session.cookieHeader()) == QString("b=2 \"x\"=y"); }, 5000));
}

// A user signed in earlier (in this run, or before a restart) is signed in for
// every session made later.
TEST(WebEngineMiroSession, SendsTheCookiesThatTheProfileHeldBeforeItWasMade)
{
    prepareWebEngine();
    FakeMiroServer server;
    const MiroService service{QStringLiteral("localhost"), server.port()};
    FakeAnswer page = FakeAnswer::ok("<html><body>signed in</body></html>", "text/html");
    // This cookie has a lifetime of a day and must survive the restart; the one below has none and
    // must end with the run.
    page.headers.push_back({"Set-Cookie", "keep=k33p; Path=/; Secure; Max-Age=86400"});
    page.headers.push_back({"Set-Cookie", "tab=t1; Path=/; Secure"});
    server.answer("/app/", {page});
    TempDir storage;

    QWebEngineProfile* profile = makeMiroWebProfile(QStringLiteral("SessionTest"), storage.path(), nullptr);
    auto* view = new MiroWebPage(profile);
    view->load(service.url(QStringLiteral("/app/")));
    // The mirror holds both cookies before the session is made, so the session cannot rely on
    // seeing them arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return miroCookieMirror(profile).cookies().size() >= 2; }, 20000));

    WebEngineMiroSession later(profile, service);
    EXPECT_EQ(QCoro::waitFor(later.cookieHeader()), QString("keep=k33p; tab=t1"));

    // The profile closes (the engine writes its cookies out), then starts again.
    delete view;
    delete profile;
    // The file is written some time after the profile is deleted, so the restart must wait for it
    // or it could find no cookie.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCookieNamed(storage.path(), "keep"); }, 20000));
    // The same name and folder as before are what let the new profile find the stored cookies.
    QWebEngineProfile* restarted = makeMiroWebProfile(QStringLiteral("SessionTest"), storage.path(), nullptr);
    WebEngineMiroSession afterRestart(restarted, service);
    // The session cookie ended with the run; the lasting one came back from disk.
    EXPECT_EQ(QCoro::waitFor(afterRestart.cookieHeader()), QString("keep=k33p"));
    delete restarted;
}

TEST(WebEngineMiroSession, AsksForTheProfileOnlyWhenAHeaderIsWanted)
{
    prepareWebEngine();
    int asked = 0;
    QWebEngineProfile profile;
    // This session gets a function in place of a profile; the counter shows that making the
    // session does not call it and that the first header does so once.
    WebEngineMiroSession session(
        [&] {
            ++asked;
            return &profile;
        },
        MiroService{QStringLiteral("miro.example"), 443});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(QCoro::waitFor(session.cookieHeader()), std::nullopt);
    EXPECT_EQ(asked, 1);

    // The application's downloader starts no web engine by being made.
    const auto downloader = makeMiroAssetDownloader();
    EXPECT_FALSE(isMiroWebProfileMade());
}

} // namespace
