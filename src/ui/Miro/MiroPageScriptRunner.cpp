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
    static quint64 counter = 0;
    return QStringLiteral("__zuvoRun") + QString::number(++counter);
}

} // namespace

QCoro::Task<std::optional<QVariant>> evaluateInPage(QPointer<QWebEnginePage> page, QString script,
                                                    std::chrono::milliseconds limit)
{
    if (!page)
        co_return std::nullopt;
    auto done = std::make_shared<MiroNotifier>();
    auto value = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, QWebEngineScript::MainWorld, [done, value](const QVariant& result) {
        *value = result;
        done->fire();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, done.get(), &MiroNotifier::fire);
    QObject::connect(page, &QObject::destroyed, done.get(), &MiroNotifier::fire);
    timer.start(limit);
    co_await done->wait();
    co_return *value;
}

namespace {

// Polls the outcome stored under `key` until it is there.
QCoro::Task<QVariant> awaitOutcome(QPointer<QWebEnginePage> page, QString key, MiroScriptTiming timing,
                                   std::shared_ptr<MiroCancellation> cancellation, QElapsedTimer clock)
{
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(1), timing.timeout - std::chrono::milliseconds(clock.elapsed()));
    };
    for (;;) {
        if (clock.elapsed() >= timing.timeout.count())
            throw MiroPageScriptError(QStringLiteral("The Miro page did not answer in time."));
        co_await waitCancellably(std::min(timing.pollInterval, left()), cancellation);
        const std::optional<QVariant> outcome = co_await evaluateInPage(page, MiroPageScripts::poll(key), left());
        if (cancellation)
            cancellation->check();
        if (!outcome)
            continue; // the timeout above decides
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
    const std::optional<QVariant> started = co_await evaluateInPage(
        page, MiroPageScripts::started(body, key, kMaxPageScriptText), timing.timeout);
    if (!started || started->toBool() != true)
        throw MiroPageScriptError(QStringLiteral("The Miro page did not run the script."));
    try {
        QCoro::Task<QVariant> waiting = awaitOutcome(page, key, timing, cancellation, clock);
        co_return co_await std::move(waiting);
    } catch (...) {
        // Cancelled or out of time, the page's task would go on with the
        // user's session: it is stopped, without waiting for the page.
        const bool abandoned = (cancellation && cancellation->isCancelled())
                               || clock.elapsed() >= timing.timeout.count();
        if (abandoned && page)
            page->runJavaScript(MiroPageScripts::stop(key), QWebEngineScript::MainWorld);
        throw;
    }
}

} // namespace zuvo
