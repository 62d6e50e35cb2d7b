/*
 * Runs an asynchronous script in a web page and turns its outcome into a value or an exception.
 * runMiroPageScript starts the wrapped body under a fresh key, then awaitOutcome polls the page
 * global of that name until it holds a result; both go through evaluateInPage, which makes one
 * engine callback awaitable. A single clock runs from the start, so launch and polling share one
 * timeout. A run that is cancelled or out of time also tells the page to stop its body.
 */
#include "ui/Miro/MiroPageScriptRunner.h"

#include "core/Miro/Capture/MiroBoardCapture.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Miro/Capture/MiroPageScriptError.h"
#include "core/Miro/Transport/MiroWait.h"
#include "ui/Miro/MiroPageScripts.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace zuvo {

namespace {

QString nextKey()
{
    // A new key for each run keeps the outcomes of scripts in one page apart. The counter is a
    // plain integer, which relies on the main-thread rule.
    static quint64 counter = 0;
    return QStringLiteral("__zuvoRun") + QString::number(++counter);
}

} // namespace

QString miroPageEndedMessage()
{
    return QStringLiteral("The Miro page stopped working (its web process ended). Retry to load it again.");
}

QCoro::Task<std::optional<QVariant>> evaluateInPage(QPointer<QWebEnginePage> page, QString script,
                                                    std::chrono::milliseconds limit,
                                                    std::shared_ptr<MiroCancellation> cancellation)
{
    if (!page)
        co_return std::nullopt;
    // The callback shares ownership of both objects because the engine may answer after the wait
    // has ended and this coroutine's frame is gone.
    auto done = std::make_shared<MiroNotifier>();
    auto value = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, QWebEngineScript::MainWorld, [done, value](const QVariant& result) {
        *value = result;
        done->fire();
    });
    QTimer timer;
    timer.setSingleShot(true);
    // Whichever signal comes first ends the wait. Only the engine's answer fills the value, so a
    // timeout, a lost page or renderer and a cancellation all return none, and the caller has to
    // find out which it was.
    QObject::connect(&timer, &QTimer::timeout, done.get(), &MiroNotifier::fire);
    QObject::connect(page, &QObject::destroyed, done.get(), &MiroNotifier::fire);
    // A renderer that ended or hangs never calls back.
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, done.get(), &MiroNotifier::fire);
    if (cancellation)
        QObject::connect(cancellation.get(), &MiroCancellation::cancelled, done.get(), &MiroNotifier::fire);
    timer.start(limit);
    co_await done->wait();
    co_return *value;
}

namespace {

// Whether the page's renderer ended since it was made, for the waits of one script.
class RendererWatch {
public:
    explicit RendererWatch(QWebEnginePage* page)
    {
        // With context_ as receiver the connection ends with this watch, so the lambda cannot run
        // on a destroyed object.
        if (page)
            QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &context_, [this] { ended_ = true; });
    }
    // Cancellation first: a cancelled script reports that, whatever the page did.
    void check(const std::shared_ptr<MiroCancellation>& cancellation) const
    {
        if (cancellation)
            cancellation->check();
        if (ended_)
            throw MiroPageScriptError(miroPageEndedMessage());
    }

private:
    QObject context_;
    bool ended_ = false;
};

// Polls the outcome stored under `key` until it is there.
QCoro::Task<QVariant> awaitOutcome(QPointer<QWebEnginePage> page, QString key, MiroScriptTiming timing,
                                   std::shared_ptr<MiroCancellation> cancellation, QElapsedTimer clock,
                                   const RendererWatch& renderer)
{
    const auto left = [&] {
        // Time left, but at least 1 ms, so a step begun right at the deadline still has a positive
        // limit. With a timeout of 600000 ms and 599950 ms elapsed, 50 ms are left and the next
        // poll waits 50 ms instead of the usual 100.
        return std::max(std::chrono::milliseconds(1), timing.timeout - std::chrono::milliseconds(clock.elapsed()));
    };
    for (;;) {
        if (clock.elapsed() >= timing.timeout.count())
            throw MiroPageScriptError(QStringLiteral("The Miro page did not answer in time."));
        co_await waitCancellably(std::min(timing.pollInterval, left()), cancellation);
        renderer.check(cancellation);
        const std::optional<QVariant> outcome = co_await evaluateInPage(page, MiroPageScripts::poll(key), left(),
                                                                        cancellation);
        renderer.check(cancellation);
        if (!outcome)
            continue; // the timeout above decides
        // poll answers with a string while there is no outcome: "missing" when the global is gone,
        // as after a navigation, and "pending" while the body still runs, which leads to another
        // round.
        if (outcome->typeId() == QMetaType::QString) {
            if (outcome->toString() == QLatin1String("missing"))
                throw MiroPageScriptError(QStringLiteral("The Miro page changed before the script answered."));
            continue;
        }
        const QVariantMap map = outcome->toMap();
        if (map.contains(QStringLiteral("err")))
            throw MiroPageScriptError(map.value(QStringLiteral("err")).toString());
        if (map.contains(QStringLiteral("ok"))) {
            const QVariant value = map.value(QStringLiteral("ok"));
            // A script's null or undefined arrives as a null "ok" and leaves here as an invalid
            // QVariant.
            co_return value.isNull() ? QVariant() : value;
        }
        throw MiroPageScriptError(QStringLiteral("The Miro page gave an unreadable answer."));
    }
}

} // namespace

QCoro::Task<QVariant> runMiroPageScript(QPointer<QWebEnginePage> page, QString body, MiroScriptTiming timing,
                                        std::shared_ptr<MiroCancellation> cancellation)
{
    if (cancellation)
        cancellation->check();
    QElapsedTimer clock;
    clock.start();
    const QString key = nextKey();
    // Made before the script is started, so a renderer that ends during the launch is noticed as
    // well.
    const RendererWatch renderer(page);
    try {
        const std::optional<QVariant> started = co_await evaluateInPage(
            page, MiroPageScripts::started(body, key, kMaxPageScriptText), timing.timeout, cancellation);
        renderer.check(cancellation);
        // The wrapper returns true as soon as it has launched the body; this tests the launch, not
        // the result.
        if (!started || started->toBool() != true)
            throw MiroPageScriptError(QStringLiteral("The Miro page did not run the script."));
        // The watch goes in by reference, which holds because this frame stays alive until the
        // awaited task is done.
        QCoro::Task<QVariant> waiting = awaitOutcome(page, key, timing, cancellation, clock, renderer);
        co_return co_await std::move(waiting);
    } catch (...) {
        // Cancelled or out of time, the page's task would go on with the
        // user's session: it is stopped, without waiting for the page (the
        // engine runs the stop after the start, should that still be queued).
        const bool abandoned = (cancellation && cancellation->isCancelled())
                               || clock.elapsed() >= timing.timeout.count();
        // An error the script itself reported in time needs no stop: the poll that fetched it has
        // already removed the outcome. The page may have been destroyed during the waits, hence
        // the second test.
        if (abandoned && page)
            page->runJavaScript(MiroPageScripts::stop(key), QWebEngineScript::MainWorld);
        throw;
    }
}

} // namespace zuvo
