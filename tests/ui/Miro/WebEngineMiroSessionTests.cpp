#include "ui/Miro/WebEngineMiroSession.h"

#include <QNetworkCookie>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace zuvo;

namespace {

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

// Cookies seeded into a private (off-the-record) profile reach the header
// through the session's mirror of the store.
TEST(WebEngineMiroSession, HeaderFromTheCookiesSeededIntoTheProfile)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QWebEngineProfile profile; // off the record: nothing touches the disk
    QWebEnginePage page(&profile); // starts the profile's browser context
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    page.setHtml(QStringLiteral("<p>x</p>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));
    WebEngineMiroSession session(&profile, MiroService{QStringLiteral("miro.example"), 443});
    EXPECT_EQ(QCoro::waitFor(session.cookieHeader()), std::nullopt);

    QWebEngineCookieStore* store = profile.cookieStore();
    const QUrl origin(QStringLiteral("https://miro.example/"));
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(2);
    store->setCookie(cookie("a", "1", QString(), later), origin);
    store->setCookie(cookie("b", "2 \"x\"=y", QStringLiteral(".miro.example")), origin);
    store->setCookie(cookie("sub", "no", QStringLiteral("sub.miro.example")), QUrl("https://sub.miro.example/"));
    store->setCookie(cookie("other", "no", QString()), QUrl("https://other.example/"));
    store->setCookie(cookie("old", "no", QString(), QDateTime::currentDateTimeUtc().addDays(-1)), origin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.cookies().size() >= 4; }, 10000));
    QTest::qWait(200);

    EXPECT_EQ(QCoro::waitFor(session.cookieHeader()), QString("a=1; b=2 \"x\"=y"));

    store->deleteCookie(cookie("a", "1", QStringLiteral("miro.example")), origin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCoro::waitFor(session.cookieHeader()) == QString("b=2 \"x\"=y"); }, 5000));
}

} // namespace
