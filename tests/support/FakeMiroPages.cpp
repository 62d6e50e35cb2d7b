/*
 * Maps a request's path, query and cookie names to a prepared answer, following the switches a
 * test has set. The constructor gives the server a callback into answer(), which tries the login,
 * then the pages, then imageService() and at last api(); the first match wins, and no match goes
 * back to the server as nullopt. Switches and maps are read afresh on each request, so a test can
 * change them between two requests. No sign-in state is kept here: the session cookie that the
 * browser sends back is all there is.
 */
#include "support/FakeMiroPages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrlQuery>

namespace zuvo::test {

namespace {

FakeAnswer html(QByteArray body) { return FakeAnswer::ok(std::move(body), "text/html; charset=utf-8"); }

FakeAnswer json(QByteArray body) { return FakeAnswer::ok(std::move(body), "application/json"); }

// The location is a path without a host, so the browser stays on the host and port it asked. Extra
// headers are appended as a list, which lets one name, such as Set-Cookie, appear several times.
FakeAnswer redirectTo(const QByteArray& path, FakeHeaders extra = {})
{
    FakeAnswer answer = FakeAnswer::redirect(302, path);
    for (auto& header : extra)
        answer.headers.push_back(std::move(header));
    return answer;
}

// Goes by the cookie's name alone, since the server passes on no cookie values. A session cookie
// with any value counts as signed in.
bool signedIn(const FakeRequest& request) { return request.cookieNames.contains(QStringLiteral("session")); }

// Counts trusted clicks and keys, selects on a trusted Ctrl+A, and copies
// the scripted widget counts in turn once selected.
const char* const boardScript = R"JS(
window.zuvoFake = {clicks: 0, keys: 0, selected: false, copies: 0};
document.addEventListener("mousedown", function (e) { if (e.isTrusted) zuvoFake.clicks++; }, true);
document.addEventListener("keydown", function (e) {
  if (!e.isTrusted) return;
  if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "a") {
    zuvoFake.selected = true;
    if (window.zuvoOpenOnSelect) window.open("/popup/", "_blank");
    document.body.dataset.state = "selected";
    e.preventDefault();
    return;
  }
  zuvoFake.keys++;
}, true);
document.addEventListener("paste", function () { zuvoFake.keys++; }, true);
function zuvoBlock(count, broken) {
  const objects = [];
  for (let i = 0; i < count; i++) objects.push({id: i + 1, type: "sticker", data: {text: "n" + i}});
  zuvoImages.forEach(function (resource, i) {
    objects.push({id: count + i + 1, widgetData: {type: "image", json: {
      _position: {schema: "canvasOffsetPx", offsetPx: {x: 150 * i, y: 300}},
      size: {width: 100, height: 100}, resource: {id: resource}}}});
  });
  const text = JSON.stringify({version: 2, boardId: "fake=", data: {objects: objects}});
  const bytes = new TextEncoder().encode(text);
  let raw = "";
  for (const b of bytes) raw += String.fromCharCode((b + 59) & 255);
  let base = btoa(raw);
  if (broken) base = base.replace(/(.{8})/g, "$1\n");
  return "<meta charset=\"utf-8\"><span data-meta=\"<!--(miro-data-v1)" + base + "(/miro-data-v1)-->\"></span><p>copied</p>";
}
document.addEventListener("copy", function (e) {
  if (!zuvoFake.selected) return;
  const count = zuvoCounts[Math.min(zuvoFake.copies, zuvoCounts.length - 1)];
  zuvoFake.copies++;
  if (count === 0) return;
  e.clipboardData.setData("text/html", zuvoBlock(Math.abs(count), count < 0));
  e.preventDefault();
});
)JS";

} // namespace

FakeMiroPages::FakeMiroPages(FakeMiroServer& server) : server_(server)
{
    // The callback holds this object's address, so the object must stay in place while requests
    // can still come in.
    server_.setHandler([this](const FakeRequest& request) { return answer(request); });
}

QString FakeMiroPages::certificateFingerprint()
{
    QFile file(QStringLiteral(ZUVO_TLS_FIXTURES "/localhost.crt"));
    file.open(QIODevice::ReadOnly);
    // The digest covers the certificate itself, not the text of the file, and comes out as 64
    // lower-case hex digits without colons. It is the same localhost.crt that the server presents.
    return QString::fromLatin1(QSslCertificate(file.readAll()).digest(QCryptographicHash::Sha256).toHex());
}

// Serves both as the redirect's target and for comparing request paths, so the two cannot drift
// apart. It begins with "/app/" and so needs a session.
QString FakeMiroPages::orgDashboardPath() { return QStringLiteral("/app/dashboard/org/%1/").arg(QLatin1String(orgID)); }

std::optional<FakeAnswer> FakeMiroPages::answer(const FakeRequest& request) const
{
    const QString& path = request.path;
    if (path == QLatin1String("/login/")) {
        // Comes before the stall and the form, so with loginSeesSession set a signed-in request
        // meets neither of them.
        if (loginSeesSession && signedIn(request))
            return redirectTo("/app/dashboard/");
        if (loginStalls) {
            FakeAnswer stalled = html("<html><body>Log in</body></html>");
            // The server waits this long before it writes even the status line, so the client sees
            // no response at all. Two minutes is six times the default timeout of waitUntil.
            stalled.delayMs = 120000;
            return stalled;
        }
        // The form's own link carries "submit" in its query and so falls through to the cookies
        // below.
        if (loginShowsForm && !request.query.contains(QLatin1String("submit")))
            return html("<html><head><title>Log in</title></head><body><h1>Log in to Miro</h1>"
                        "<a id=\"go\" href=\"/login/?submit=1\">Sign in</a></body></html>");
        const QByteArray session = QByteArray("session=s3cr3t; Path=/; Secure; HttpOnly")
                                   + (lastingSession ? "; Max-Age=86400" : "");
        // The session cookie names no domain, so the browser returns it only to the host that set
        // it, while "wide" is given a domain. "old" has already expired on arrival, so the browser
        // should not keep it.
        return redirectTo("/app/dashboard/",
                          {{"Set-Cookie", session},
                           {"Set-Cookie", "wide=w1de; Domain=localhost; Path=/; Secure"},
                           {"Set-Cookie", "old=gone; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}});
    }
    // Stands after the login branch, which must stay reachable without a session, and before the
    // "/app/" pages it guards. Pop-up, frame and API paths do not begin with "/app/" and pass by.
    // With the plain login, a client that drops its cookies goes round between "/login/" and
    // "/app/dashboard/".
    if (path.startsWith(QLatin1String("/app/")) && !signedIn(request))
        return redirectTo("/login/");
    if (path == QLatin1String("/app/dashboard/"))
        return redirectTo(orgDashboardPath().toLatin1());
    if (path == orgDashboardPath())
        return html("<html><head><title>Dashboard</title></head><body><h1>Dashboard</h1>"
                    "<button id=\"open\" onclick=\"window.open('/popup/', '_blank')\">open</button></body></html>");
    if (path == QLatin1String("/popup/"))
        return html(
            "<html><body><p>pop-up</p><button id=\"close\" onclick=\"window.close()\">close</button></body></html>");
    if (path == QLatin1String("/frame/"))
        return html("<html><body><p>frame</p></body></html>");
    static const QString boardPrefix = QStringLiteral("/app/board/");
    if (path.startsWith(boardPrefix) && path.endsWith(QLatin1Char('/'))) {
        // Cuts off the prefix and the closing slash: "/app/board/b1/" has 14 characters and the
        // prefix 11, so 14 - 11 - 1 = 2 characters remain, "b1".
        const QString id = path.mid(boardPrefix.size(), path.size() - boardPrefix.size() - 1);
        // The target is served as an ordinary board page, so the only sign of the refusal is that
        // the browser ends up at another board's address.
        if (id == QLatin1String("noaccess"))
            return redirectTo("/app/board/somewhere-else/");
        if (id == QLatin1String("stall")) { // a page that never loads within a test
            FakeAnswer stalled = boardPage(id, request.query);
            stalled.delayMs = 120000;
            return stalled;
        }
        return boardPage(id, request.query);
    }
    // A nullopt here means the path is not an image path, not that the request failed, so api()
    // gets its turn. A refusal for want of a session is an answer and ends the search.
    if (std::optional<FakeAnswer> image = imageService(request))
        return image;
    return api(request);
}

std::optional<FakeAnswer> FakeMiroPages::imageService(const FakeRequest& request) const
{
    const QString& path = request.path;
    if (path.startsWith(QLatin1String("/api/v1/boards/")) && path.endsWith(QLatin1String("/resources/batch/meta"))) {
        if (!signedIn(request))
            return FakeAnswer::withStatus(401, "sign in");
        QByteArray records;
        // Takes the value of every query item, whatever its key: "a=r1&b=r2" gives records for r1
        // and r2 in that order. Without items the list is empty but still valid JSON.
        for (const auto& [key, id] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) {
            records += QByteArray(records.isEmpty() ? "" : ",") + R"({"id":")" + id.toUtf8()
                       + R"(","files":{"original":")"
                       + server_.url(QStringLiteral("localhost"), "/img/" + id).toEncoded()
                       + R"("},"meta":{"extension":"png"}})";
        }
        return json(R"({"data":[)" + records + "]}");
    }
    if (path.startsWith(QLatin1String("/img/"))) {
        if (!signedIn(request))
            return FakeAnswer::withStatus(403, "sign in");
        // A 1 x 1 PNG.
        return FakeAnswer::ok(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhf"
                                                     "DwAChwGA60e6kgAAAABJRU5ErkJggg=="),
                              "image/png");
    }
    return std::nullopt;
}

FakeAnswer FakeMiroPages::boardPage(const QString& id, const QString& query) const
{
    // A board without a script of its own has the single count 0, so copying from it puts no HTML
    // on the clipboard, and none of its images either.
    std::vector<int> board = {0};
    if (const auto found = counts.find(id); found != counts.end())
        board = found->second;
    // Counts in the address replace those of the map. "?counts=2,-3" makes the first copy hold two
    // stickers, and the second and later ones three stickers in a block broken by line breaks.
    const QString fromQuery = QUrlQuery(query).queryItemValue(QStringLiteral("counts"));
    if (!fromQuery.isEmpty()) {
        board.clear();
        for (const QString& piece : fromQuery.split(QLatin1Char(',')))
            board.push_back(piece.toInt());
    }
    QByteArray list;
    for (int n : board)
        list += (list.isEmpty() ? "" : ",") + QByteArray::number(n);
    // Becomes the inside of a JavaScript array, such as "r1","r2". The ids go in without escaping,
    // so they must not contain quotes or backslashes.
    QByteArray imageList;
    if (const auto found = images.find(id); found != images.end())
        for (const QString& resource : found->second)
            imageList += (imageList.isEmpty() ? "\"" : ",\"") + resource.toUtf8() + "\"";
    // The two constants are what the script's copy handler reads. The body starts as "idle" and
    // the script turns it to "selected", a change a test can wait for.
    return html("<html><head><title>Board</title><script>const zuvoCounts = [" + list + "];" + "const zuvoImages = ["
                + imageList + "];" + boardScript
                + "</script></head><body data-state=\"idle\"><h1>Board</h1><iframe id=\"frame\" src=\"/frame/\">"
                  "</iframe></body></html>");
}

std::optional<FakeAnswer> FakeMiroPages::api(const FakeRequest& request) const
{
    const QString& path = request.path;
    const QUrlQuery query(request.query);
    const QString token = query.queryItemValue(QStringLiteral("nextToken"));
    // The 500 stands for a service that is down, while teamsGarbage below gives a good status with
    // a body that does not parse.
    if (path == QLatin1String("/api/v1/users/me/"))
        return usersFail ? FakeAnswer::withStatus(500, "down") : json(R"({"id": 42, "name": "Me"})");
    // The two teams differ in shape on purpose of coverage: one has a text id and a "title", the
    // other a number as id and a "name". The ids return in the paths below as "t1" and "77".
    if (path == QStringLiteral("/api/v1/organizations/%1/accounts").arg(QLatin1String(orgID)))
        return teamsGarbage ? json("<html>token=abc123</html>")
                            : json(R"([{"id": "t1", "title": "Design"}, {"id": 77, "name": "Ops"}])");
    const QString content =
        QStringLiteral("/api/content-item-enrichment-service/v1/organizations/%1").arg(QLatin1String(orgID));
    if (path == content + QLatin1String("/content-items/spaces")) {
        // Only the first team has spaces; any other gets an empty list rather than an error.
        if (query.queryItemValue(QStringLiteral("teamId")) != QLatin1String("t1"))
            return json(R"({"data": []})");
        if (token.isEmpty())
            return json(R"({"data": [{"item": {"id": "s1", "title": "Research"}}], "nextToken": "p2"})");
        // The second page repeats its own token: paging stops there.
        return json(
            R"({"data": [{"item": {"id": "s2", "title": "Gone"}}, {"item": {"id": "s2"}}], "nextToken": "p2"})");
    }
    if (path == content + QLatin1String("/teams/t1/content-items")) {
        // A listing narrowed to a space is answered before endlessPaging is looked at, so those
        // listings end even when the whole team's does not.
        const QString space = query.queryItemValue(QStringLiteral("ancestorSpaceId"));
        if (space == QLatin1String("s1"))
            return json(R"({"data": [{"contentId": "b1"}]})");
        if (space == QLatin1String("s2"))
            return json(R"({"data": [{"contentId": "b3"}]})");
        // Wraps the token it was sent: none gives "tx", "tx" gives "ttxx", then "tttxxx". No token
        // comes twice, so a check for repeated tokens does not stop the paging.
        if (endlessPaging)
            return json(QByteArray(R"({"data": [], "nextToken": "t)") + token.toLatin1() + "x\"}");
        // The whole team's list sits under "contents", the narrowed ones under "data", and the
        // other team answers a bare array. b1 and b3 appear here and under a space as well.
        if (token.isEmpty())
            return json(R"({"contents": [
                {"contentId": "b1", "title": "Research map", "lastModifiedAt": "2024-03-01T10:00:00Z",
                 "owner": {"id": 42, "name": "Me"}},
                {"contentId": "b2", "title": "Roadmap", "lastModifiedAt": "2024-05-01T10:00:00Z",
                 "owner": {"id": 7, "name": "Ann"}, "lastModifiedBy": {"id": 42}}],
                "nextToken": "n2"})");
        return json(R"({"contents": [{"contentId": "b3", "title": "Old space", "lastModifiedAt": "2024-04-01T10:00:00Z",
                        "owner": {"id": 7, "name": "Ann"}}]})");
    }
    if (path == content + QLatin1String("/teams/77/content-items")) {
        if (query.hasQueryItem(QStringLiteral("ancestorSpaceId")))
            return json("[]");
        return json(R"([{"contentId": "c1", "title": "Ops board", "lastModifiedAt": "2024-06-01T10:00:00Z",
                         "spaceID": "s1", "owner": {"id": 9}}])");
    }
    // The server turns this into its 404.
    return std::nullopt;
}

} // namespace zuvo::test
