/*
 * Checks two halves of how the Miro session knows its cookies: an in-memory list that is seeded
 * once and then follows add and remove calls, and a reader that loads cookies from the engine's
 * SQLite file. Both deal in the same MiroCookie values, so the helpers below build and print them
 * for either half. The reader tests write a small database into a temporary folder, close it, and
 * then read it back through the code under test.
 */
#include "core/Miro/Session/MiroCookieMirror.h"
#include "core/Miro/Session/StoredCookies.h"
#include "support/TempDir.h"

#include <QDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The expiry is left at its default, because the mirror tests tell cookies apart by name, domain
// and path alone.
MiroCookie named(const char* name, const char* value, const char* domain = "miro.example", const char* path = "/")
{
    MiroCookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = domain;
    cookie.path = path;
    return cookie;
}

// Flattens cookies to "name=value@domainpath" in list order, so one string comparison checks
// content, identity and order together.
QStringList pairs(const std::vector<MiroCookie>& cookies)
{
    QStringList out;
    for (const MiroCookie& c : cookies)
        out << c.name + "=" + c.value + "@" + c.domain + c.path;
    return out;
}

TEST(MiroCookieMirror, StartsFromTheStoredCookiesAndFollowsTheStore)
{
    MiroCookieMirror mirror({named("a", "1"), named("b", "2")});
    mirror.add(named("c", "3"));
    mirror.add(named("a", "9"));                         // rewritten: replaces and moves to the end
    mirror.add(named("a", "p", "miro.example", "/app")); // another path: another cookie
    mirror.add(named("b", "d", ".miro.example"));        // another domain: another cookie
    // The list is now b, c, a=9, a at /app, b at .miro.example. Removal matches name, domain and
    // path, not the value, so "ignored" still drops the first b and leaves its namesake on the
    // dotted domain.
    mirror.remove(named("b", "ignored"));
    EXPECT_EQ(pairs(mirror.cookies()).join(" "),
              "c=3@miro.example/ a=9@miro.example/ a=p@miro.example/app b=d@.miro.example/");
}

// The engine's cookie file, with the columns the reader uses.
class StoredCookiesTest : public ::testing::Test {
protected:
    struct Row {
        const char* name;
        const char* value;
        QByteArray encrypted;
        const char* host;
        qint64 expires; // engine microseconds
        bool hasExpires;
        bool persistent;
        qint64 created;
    };

    QString write(const std::vector<Row>& rows)
    {
        // Must be the place storedCookieFile looks under a profile folder, since the first test
        // compares the two paths.
        const QString file = dir.file("Network/Cookies");
        // SQLite creates a new database file but not the folder it lies in.
        QDir().mkpath(dir.file("Network"));
        // Local to this method, so the connection is closed before a test opens the file for
        // reading.
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, name TEXT NOT NULL,"
                " value TEXT NOT NULL, encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL,"
                " has_expires INTEGER NOT NULL, is_persistent INTEGER NOT NULL)");
        for (const Row& row : rows) {
            // The path is a literal '/', so the bind numbers run on past it: 5 is the encrypted
            // value and 6 is already the expiry.
            SQLite::Statement insert(db, "INSERT INTO cookies VALUES (?, ?, ?, ?, ?, '/', ?, ?, ?)");
            insert.bind(1, static_cast<int64_t>(row.created));
            insert.bind(2, row.host);
            insert.bind(3, row.name);
            insert.bind(4, row.value);
            insert.bind(5, row.encrypted.constData(), int(row.encrypted.size()));
            insert.bind(6, static_cast<int64_t>(row.expires));
            insert.bind(7, row.hasExpires ? 1 : 0);
            insert.bind(8, row.persistent ? 1 : 0);
            insert.exec();
        }
        return file;
    }

    TempDir dir;
};

TEST_F(StoredCookiesTest, ReadsTheLastingCookiesOldestFirst)
{
    // 13442417298000000 µs after 1601 is 2026-12-22 12:48:18 UTC.
    const QString file = write({
        {"late", "2", {}, ".miro.example", 13442417298000000, true, true, 20},
        {"early", "a b=\"c\"", {}, "miro.example", 13442417298000000, true, true, 10},
        {"session", "s", {}, "miro.example", 0, false, false, 5},
        {"sealed", "", QByteArray("v10xxxx"), "miro.example", 13442417298000000, true, true, 1},
    });
    EXPECT_EQ(storedCookieFile(dir.path()), file);
    const std::vector<MiroCookie> lasting = readStoredCookies(file, false);
    EXPECT_EQ(pairs(lasting).join(" "), "early=a b=\"c\"@miro.example/ late=2@.miro.example/");
    ASSERT_EQ(lasting.size(), 2u);
    EXPECT_EQ(lasting[0].expires, QDateTime(QDate(2026, 12, 22), QTime(12, 48, 18), Qt::UTC));

    // A profile that keeps session cookies across runs gets them back too, without expiry.
    const std::vector<MiroCookie> all = readStoredCookies(file, true);
    // Three of the four rows: "sealed" stays out here too, and "session", created at 5, sorts
    // ahead of 10 and 20.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "session");
    EXPECT_EQ(all[0].expires, std::nullopt);
}

TEST_F(StoredCookiesTest, AMissingOrForeignFileGivesNothing)
{
    EXPECT_EQ(storedCookieFile(dir.path()), QString());
    // Three ways to have no cookies: a path with nothing there, a file that is not SQLite, and an
    // empty path. Each gives an empty list instead of an exception.
    EXPECT_TRUE(readStoredCookies(dir.file("Cookies"), false).empty());
    EXPECT_TRUE(readStoredCookies(dir.write("Cookies", "not a database"), false).empty());
    EXPECT_TRUE(readStoredCookies(QString(), false).empty());
}

} // namespace
