#pragma once
// The JavaScript the Miro web views run: the clipboard hook injected into every
// frame, the copy script, the listing script, and the wrapper that makes an
// asynchronous script leave {ok: value} or {err: message} in a page global for
// the driver to poll (runJavaScript neither awaits a promise nor reports an
// exception).
#include "core/Miro/Listing/MiroListingHosts.h"
#include "core/Miro/Transport/MiroService.h"

#include <QString>

#include <chrono>

namespace zuvo::MiroPageScripts {

// Keeps the last "text/html" a page put on a clipboard-data object in
// window.__zuvoHtml; installs at most once per window.
QString clipboardHook();

// Installs the clipboard hook where the document lacks it, dispatches a copy
// event with fresh clipboard data, waits, and returns {html, count} or null;
// throws when the block is not strict base64 or the payload not JSON.
QString copyScript(std::chrono::milliseconds wait);

// The bytes of Miro's answers one listing reads at most: far above any real
// team, and below what the page's memory and its longest string allow.
inline constexpr qint64 kMaxListingBytes = qint64(256) * 1024 * 1024;

struct ListingLimits {
    int maxRequests = 10000; // far above the pages of any real team
    std::chrono::milliseconds maxDuration{std::chrono::minutes(10)};
    qint64 maxBytes = kMaxListingBytes;
};

// Fetches the account's teams, spaces and boards with the page's session and
// returns the listing JSON text; gives up past the limits. Bodies are counted
// as they arrive, so an endless one stops at the byte bound as well.
QString listingScript(const MiroService& service, const MiroListingHosts& hosts, ListingLimits limits = {});

// `body` is the body of an async function. The wrapper starts it, stores its
// outcome under window[key] and refuses texts longer than `maxText`. The body
// sees `signal`, an AbortSignal that stop(key) raises.
QString started(const QString& body, const QString& key, qsizetype maxText);
// Stops the body started under `key`: its fetches abort and no outcome stays.
QString stop(const QString& key);
// Takes the stored outcome: "pending" while the body runs, "missing" when the
// document changed under it, else {ok} or {err}.
QString poll(const QString& key);

// A JavaScript string literal holding `text`.
QString literal(const QString& text);

} // namespace zuvo::MiroPageScripts
