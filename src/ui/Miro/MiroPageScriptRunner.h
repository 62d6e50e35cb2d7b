#pragma once
// Runs an asynchronous page script in a page's main world and waits for its
// outcome, polling the page global the wrapper leaves it in. Throws
// MiroPageScriptError when the script throws, the document changes under it,
// the page's renderer ends or it does not answer within the timeout;
// MiroTransportError::cancelled as soon as it is cancelled, even while the
// page does not answer. Main thread.
#include <QPointer>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class QWebEnginePage;

namespace zuvo {

class MiroCancellation;

struct MiroScriptTiming {
    std::chrono::milliseconds timeout{std::chrono::minutes(10)};
    std::chrono::milliseconds pollInterval{100};
};

// The script's value (an invalid QVariant for null or undefined).
QCoro::Task<QVariant> runMiroPageScript(QPointer<QWebEnginePage> page, QString body, MiroScriptTiming timing,
                                        std::shared_ptr<MiroCancellation> cancellation);

// One runJavaScript in the main world; none when the page is gone, its
// renderer ended, the wait was cancelled or the engine did not answer within
// `limit`.
QCoro::Task<std::optional<QVariant>> evaluateInPage(QPointer<QWebEnginePage> page, QString script,
                                                    std::chrono::milliseconds limit,
                                                    std::shared_ptr<MiroCancellation> cancellation = nullptr);

// The message of a script whose page's renderer ended under it.
QString miroPageEndedMessage();

} // namespace zuvo
