/*
 * Builds the JavaScript that is run in a Miro page. copyScript makes the page write its selection
 * as clipboard HTML, which clipboardHook catches, and listingScript gathers teams, spaces and
 * boards with the page's session. Both are bodies with await and return, so they work only inside
 * the async function that started wraps around them, which also supplies the signal listingScript
 * uses. started, poll and stop share one global per key: started leaves the outcome there, poll
 * takes it away, and stop aborts the run and clears it.
 */
#include "ui/Miro/MiroPageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace zuvo::MiroPageScripts {

// Turns text into a quoted JavaScript string. It is serialised as a one-element array because
// QJsonDocument takes an array or object at its top; cutting the first and last byte then removes
// the brackets. The text a"b becomes ["a\"b"] and then "a\"b", so a quote in it cannot end the
// literal.
QString literal(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // "[...]" without its brackets; "</" cannot end a script element here, but
    // escape it anyway so the text is safe wherever it is embedded.
    return QString::fromUtf8(array.mid(1, array.size() - 2)).replace(QLatin1String("</"), QLatin1String("<\\/"));
}

QString clipboardHook()
{
    // Null already counts as installed, so a second injection into the same document returns at
    // once and setData is wrapped a single time. The original method still runs with the same
    // arguments, which keeps the page's own copying intact.
    return QStringLiteral(R"JS((function () {
  if (window.__zuvoHtml !== undefined) return;
  window.__zuvoHtml = null;
  const original = DataTransfer.prototype.setData;
  DataTransfer.prototype.setData = function (type, value) {
    if (type === "text/html") window.__zuvoHtml = value;
    return original.call(this, type, value);
  };
})();)JS");
}

// Clears any earlier capture, dispatches a copy event with its own DataTransfer, then waits so a
// handler that writes late is still caught. No HTML or no marked block gives null; a malformed
// block throws. Each decoded byte is lowered by 59 modulo 256: 182 becomes 123, an opening brace,
// and 10 wraps round to 207. The result must be valid UTF-8 and JSON. The count is 0 when the
// payload has no objects array, so callers can tell that from null.
QString copyScript(std::chrono::milliseconds wait)
{
    // The hook first: the engine injects it as each document is created,
    // but under load a document can come up without it, and no copy from
    // that page would then ever be seen.
    return clipboardHook()
           + QStringLiteral(R"JS(
  window.__zuvoHtml = null;
  const data = new DataTransfer();
  const event = new ClipboardEvent("copy", {clipboardData: data, bubbles: true, cancelable: true});
  (document.body || document.documentElement).dispatchEvent(event);
  await new Promise(function (resolve) { setTimeout(resolve, %1); });
  const html = window.__zuvoHtml;
  window.__zuvoHtml = null;
  if (typeof html !== "string") return null;
  const opening = "miro-data-v1)", closing = "(/miro-data-v1";
  const start = html.indexOf(opening);
  if (start < 0) return null;
  const end = html.indexOf(closing, start + opening.length);
  if (end < 0) return null;
  const block = html.substring(start + opening.length, end);
  // The payload reader takes standard base64 only: no line breaks or blanks.
  if (block.length % 4 !== 0 || !/^[A-Za-z0-9+\/]*={0,2}$/.test(block))
    throw new Error("The copied Miro block is not base64.");
  const raw = atob(block);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = (raw.charCodeAt(i) - 59) & 255;
  const payload = JSON.parse(new TextDecoder("utf-8", {fatal: true}).decode(bytes));
  const objects = payload && payload.data ? payload.data.objects : undefined;
  return {html: html, count: Array.isArray(objects) ? objects.length : 0};
)JS")
                 .arg(wait.count());
}

// Every fetch goes through the script's request function, which enforces the limits on requests,
// time and bytes for the listing as a whole, not per team. paged follows nextToken until it is
// absent or repeats; a token that keeps changing is ended by the request limit. The result is
// returned as a JSON string, not an object, so that the text limit in started applies to it: that
// check measures strings and an html member, and would pass a plain object unmeasured.
QString listingScript(const MiroService& service, const MiroListingHosts& hosts, ListingLimits limits)
{
    QString origin = QStringLiteral("https://") + service.host;
    // Port 443 is the https default and is left out; port 8443 would add ":8443" to the origin.
    if (service.port != 443)
        origin += QLatin1Char(':') + QString::number(service.port);
    // The content host is the first one among the page's loaded resources that matches the
    // pattern, else the default. For each team the boards of its spaces are read first, six spaces
    // at a time (14 spaces go as 6, 6 and 2), to map board to space; the full board list then
    // looks its spaces up there, and a board found in none gets a null spaceID. All values are
    // filled in by one arg call, so a percent sign inside one of them is not taken for a
    // placeholder.
    return QStringLiteral(R"JS(
  const serviceOrigin = %1;
  const regionalPattern = new RegExp(%2);
  const regionalDefault = %3;
  const maxRequests = %4, deadline = Date.now() + %5;
  const maxBytes = %6, maxBytesText = %7;
  let requests = 0, bytes = 0;
  // The body's text, counted against the listing's bytes as it arrives.
  async function bodyText(response) {
    if (!response.body) return "";
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    let text = "";
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) return text + decoder.decode();
      bytes += chunk.value.length;
      if (bytes > maxBytes) {
        reader.cancel().catch(function () {});
        throw new Error("Miro's answers passed " + maxBytesText + " while listing; the listing was stopped.");
      }
      text += decoder.decode(chunk.value, {stream: true});
    }
  }
  async function request(url) {
    // A cursor that changes on every page would page on for ever.
    signal.throwIfAborted();
    if (++requests > maxRequests) throw new Error("Miro kept listing past " + maxRequests + " pages; the listing was stopped.");
    if (Date.now() > deadline) throw new Error("Listing your boards took too long.");
    const response = await fetch(url, {credentials: "include", signal: signal});
    if (!response.ok) throw new Error("Miro returned " + response.status + " while listing");
    const text = await bodyText(response);
    // The parser's own message quotes the body; the user sees this one instead.
    try { return JSON.parse(text); }
    catch (e) { throw new Error("Miro gave an unreadable answer while listing"); }
  }
  function items(body) {
    if (Array.isArray(body)) return body;
    if (body && Array.isArray(body.contents)) return body.contents;
    if (body && Array.isArray(body.data)) return body.data;
    return [];
  }
  function tokenOf(body) {
    const token = body && body.nextToken;
    return token === undefined || token === null || token === "" ? null : String(token);
  }
  async function paged(url) {
    let body = await request(url);
    let all = items(body).slice();
    const seen = new Set();
    for (let token = tokenOf(body); token !== null && !seen.has(token); token = tokenOf(body)) {
      seen.add(token);
      body = await request(url + "&nextToken=" + encodeURIComponent(token));
      all = all.concat(items(body));
    }
    return all;
  }
  const org = /\/org\/(\d+)/.exec(location.pathname);
  if (!org) throw new Error("Open your Miro dashboard, then retry.");
  const orgID = org[1];
  let contentHost = regionalDefault;
  for (const entry of performance.getEntriesByType("resource")) {
    try {
      const url = new URL(entry.name);
      if (regionalPattern.test(url.hostname)) { contentHost = url.host; break; }
    } catch (e) {}
  }
  const contentBase = "https://" + contentHost + "/api/content-item-enrichment-service/v1/organizations/" + orgID;
  const user = await request(serviceOrigin + "/api/v1/users/me/");
  const teams = items(await request(serviceOrigin + "/api/v1/organizations/" + orgID + "/accounts?limit=1000"));
  const result = [];
  for (const team of teams) {
    if (!team || typeof team !== "object") continue;
    const teamID = encodeURIComponent(String(team.id));
    const boardQuery = contentBase + "/teams/" + teamID + "/content-items?contentType=BOARD&limit=100";
    const spaces = (await paged(contentBase + "/content-items/spaces?teamId=" + teamID + "&limit=1000"))
      .map(function (entry) { return entry && entry.item !== undefined ? entry.item : entry; });
    const spaceOf = new Map();
    for (let i = 0; i < spaces.length; i += 6) {
      await Promise.all(spaces.slice(i, i + 6).map(async function (space) {
        if (!space || space.id === undefined || space.id === null) return;
        const found = await paged(boardQuery + "&ancestorSpaceId=" + encodeURIComponent(String(space.id)));
        for (const board of found) if (board) spaceOf.set(board.contentId, space.id);
      }));
    }
    const boards = (await paged(boardQuery)).map(function (board) {
      board = board || {};
      return {contentId: board.contentId, title: board.title,
              spaceID: spaceOf.has(board.contentId) ? spaceOf.get(board.contentId) : null,
              owner: board.owner, lastModifiedBy: board.lastModifiedBy,
              createdAt: board.createdAt, lastModifiedAt: board.lastModifiedAt};
    });
    result.push({name: team.title !== undefined ? team.title : team.name, spaces: spaces, boards: boards});
  }
  return JSON.stringify({userID: user && user.id !== undefined && user.id !== null ? String(user.id) : null,
                         teams: result});
)JS")
        .arg(literal(origin), literal(hosts.pattern), literal(hosts.defaultHost), QString::number(limits.maxRequests),
             QString::number(limits.maxDuration.count()), QString::number(limits.maxBytes),
             literal(QLocale::c().formattedDataSize(limits.maxBytes, 0, QLocale::DataSizeIecFormat)));
}

// Wraps a body so that it runs on its own while the wrapper returns true at once. The pending mark
// is set before the body starts, so a poll in the same document finds the key until the outcome is
// taken or the run is stopped. A value over maxText becomes an error: with a limit of 10, a string
// of 10 characters passes and one of 11 does not. Error messages are cut to 2000 characters.
QString started(const QString& body, const QString& key, qsizetype maxText)
{
    // The body is filled in by the same arg call as the key and the limit, so sequences such as %1
    // in its own code stay as they are.
    return QStringLiteral(R"JS((function () {
  const key = %1, maxText = %2;
  // stop(key) aborts the body's fetches; a stopped body leaves no outcome.
  const controller = new AbortController(), signal = controller.signal;
  (window.__zuvoStops = window.__zuvoStops || {})[key] = controller;
  window[key] = {pending: true};
  (async function () {
%3
  })().then(function (value) {
    if (signal.aborted) throw signal.reason;
    if (typeof value === "string" && value.length > maxText) throw new Error("The page's answer is too large.");
    if (value && typeof value === "object" && typeof value.html === "string" && value.html.length > maxText)
      throw new Error("The page's answer is too large.");
    window[key] = {done: true, ok: value === undefined ? null : value};
  }).catch(function (error) {
    if (signal.aborted) { delete window[key]; return; }
    const message = error && error.message !== undefined ? error.message : error;
    window[key] = {done: true, err: String(message).slice(0, 2000)};
  }).finally(function () { delete window.__zuvoStops[key]; });
  return true;
})())JS")
        .arg(literal(key), QString::number(maxText), body);
}

// Aborts the run and drops its outcome; a key that is unknown or already finished does no harm.
// Fetches that were given the signal end early, while a body that ignores it, such as copyScript,
// runs to its end and has its result discarded by started. A later poll of the key answers
// "missing".
QString stop(const QString& key)
{
    return QStringLiteral(R"JS((function () {
  const key = %1;
  const controller = (window.__zuvoStops || {})[key];
  if (controller) controller.abort();
  delete window[key];
  return true;
})())JS")
        .arg(literal(key));
}

// Hands an outcome over once: the global is deleted as it is read, so a large result does not stay
// in the page and a second poll would answer "missing". The error is tested against undefined, so
// one with an empty message still counts as an error.
QString poll(const QString& key)
{
    return QStringLiteral(R"JS((function () {
  const key = %1;
  const outcome = window[key];
  if (outcome === undefined) return "missing";
  if (!outcome.done) return "pending";
  delete window[key];
  return outcome.err !== undefined ? {err: outcome.err} : {ok: outcome.ok};
})())JS")
        .arg(literal(key));
}

} // namespace zuvo::MiroPageScripts
