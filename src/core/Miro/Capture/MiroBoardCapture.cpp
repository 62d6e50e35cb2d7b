/*
 * Opens a board's page, then selects everything and copies until the copied widget count stops
 * changing, and returns that copy's HTML. captureMiroBoard drives the loop: it forms the address
 * with miroBoardPageURL, locks the page, and in each attempt lets checkMiroBoardPage end the
 * capture when the page shows something other than the board. copyResultFromScript turns a raw
 * script value into a result with a usable count, or none. Once the page is locked, return and
 * exception alike release it through CaptureLock.
 */
#include "core/Miro/Capture/MiroBoardCapture.h"

#include "core/Miro/Log/MiroLog.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Miro/Transport/MiroWait.h"

#include <cmath>

namespace zuvo {

namespace {

// Unlocks the page and drops its focus on every way out of a capture.
struct CaptureLock {
    explicit CaptureLock(MiroCapturePage& page) : page(page) { page.setLocked(true); }
    ~CaptureLock()
    {
        page.resignFocus();
        page.setLocked(false);
    }
    // Held by reference, so the page must outlive the capture coroutine, its waits included.
    MiroCapturePage& page;
};

} // namespace

std::optional<MiroCopyResult> copyResultFromScript(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QVariant html = map.value(QStringLiteral("html"));
    const QVariant count = map.value(QStringLiteral("count"));
    if (html.typeId() != QMetaType::QString || html.toString().size() > kMaxPageScriptText)
        return std::nullopt;
    bool isNumber = false;
    const double n = count.toDouble(&isNumber);
    const bool numeric = count.typeId() == QMetaType::Double || count.typeId() == QMetaType::Int
                         || count.typeId() == QMetaType::LongLong || count.typeId() == QMetaType::UInt
                         || count.typeId() == QMetaType::ULongLong;
    // Below 2^53 a double holds each whole number exactly, so the cast to qint64 loses nothing.
    if (!numeric || !isNumber || !std::isfinite(n) || n != std::trunc(n) || n < 1 || n >= 0x1p53)
        return std::nullopt;
    return MiroCopyResult{html.toString(), static_cast<qint64>(n)};
}

std::optional<QUrl> miroBoardPageURL(const MiroService& service, const QString& boardID)
{
    if (boardID.isEmpty())
        return std::nullopt;
    // "/" is encoded as well, so that the id stays one path segment.
    const QByteArray encoded = QUrl::toPercentEncoding(boardID, "!$&'()*+,;=:@");
    const QString base = service.url(QString()).toString(QUrl::FullyEncoded);
    const QUrl url(base + QStringLiteral("/app/board/") + QString::fromLatin1(encoded) + QLatin1Char('/'),
                   QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void checkMiroBoardPage(const MiroService& service, bool isLoading, const QUrl& url, const QString& boardID)
{
    // A loading or empty page gives no verdict yet; the next attempt asks again.
    if (isLoading || url.isEmpty())
        return;
    if (url.host().isEmpty() || url.host().toLower() != service.host)
        throw MiroBackupError::signInNeeded();
    // Decoded, because boardID is raw: an id ending in "=" also matches a path written with "%3D".
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1String("/login")))
        throw MiroBackupError::signInNeeded();
    if (path.contains(boardID))
        return;
    throw MiroBackupError::noAccess();
}

QCoro::Task<QString> captureMiroBoard(MiroCapturePage& page, MiroService service, QString boardID,
                                      MiroCaptureTiming timing, std::shared_ptr<MiroCancellation> cancellation)
{
    const std::optional<QUrl> url = miroBoardPageURL(service, boardID);
    if (!url)
        throw MiroBackupError::noAccess();
    CaptureLock lock(page);
    page.load(*url);
    // A usable copy counts at least 1, so the first one cannot match this 0. Counts 12, 40, 40
    // return the third copy; an attempt without a result leaves lastCount alone, so 40, none, 40
    // returns as well.
    qint64 lastCount = 0;
    // With the default timing an attempt waits 3 + 1 seconds, so 30 of them take at least two
    // minutes before nothingCopied.
    for (int attempt = 0; attempt < timing.attempts; ++attempt) {
        co_await waitCancellably(timing.settle, cancellation);
        checkMiroBoardPage(service, page.isLoading(), page.url(), boardID);
        // While a page loads, the view may still show the board before: a
        // copy taken then could be that board's, so it does not count.
        const bool loadingBefore = page.isLoading();
        page.selectAll();
        co_await waitCancellably(timing.afterSelect, cancellation);
        std::optional<MiroCopyResult> result;
        try {
            result = co_await page.copy();
        } catch (const MiroTransportError& error) {
            if (error.kind() == MiroTransportError::Kind::cancelled)
                throw;
            qCWarning(lcMiro) << "A copy from the board page failed; it counts as an attempt without a result";
        } catch (const std::exception&) {
            qCWarning(lcMiro) << "A copy from the board page failed; it counts as an attempt without a result";
            result.reset();
        }
        // copy() is not given the cancellation, so a cancel that came while it ran is noticed
        // here.
        if (cancellation)
            cancellation->check();
        page.resignFocus();
        if (loadingBefore || page.isLoading())
            result.reset();
        if (result) {
            if (result->count == lastCount)
                co_return result->html;
            lastCount = result->count;
        }
    }
    throw MiroBackupError::nothingCopied();
}

} // namespace zuvo
