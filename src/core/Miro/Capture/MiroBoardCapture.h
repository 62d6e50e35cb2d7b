#pragma once
// The capture of one board as steps on a page that can be locked, loaded,
// checked, told to select everything and asked for a copy: attempts after a
// settling wait until two copies in a row hold the same number of widgets. The
// web driver supplies the page; tests supply scripted ones.
#include "core/Miro/Transport/MiroService.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace zuvo {

class MiroCancellation;

struct MiroCopyResult {
    QString html;
    qint64 count = 0; // widgets in the copied payload, above 0

    bool operator==(const MiroCopyResult&) const = default;
};

// The largest clipboard HTML or listing text taken from a page script.
inline constexpr qsizetype kMaxPageScriptText = qsizetype(64) * 1024 * 1024;

// A copy script's value counts only as an object with a text "html" (within
// the size cap) and a whole "count" above 0.
std::optional<MiroCopyResult> copyResultFromScript(const QVariant& value);

// https on the service host, "/app/board/", the id encoded for a path, "/";
// none when the id is empty or cannot form a URL.
std::optional<QUrl> miroBoardPageURL(const MiroService& service, const QString& boardID);

// Throws signInNeeded when the page left the service or is on "/login",
// noAccess when it shows a service page without the board id in its path.
void checkMiroBoardPage(const MiroService& service, bool isLoading, const QUrl& url, const QString& boardID);

class MiroCapturePage {
public:
    virtual ~MiroCapturePage() = default;
    virtual void setLocked(bool locked) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual bool isLoading() const = 0;
    virtual QUrl url() const = 0;
    virtual void selectAll() = 0;
    // Gives up the keyboard focus when the page holds it.
    virtual void resignFocus() = 0;
    // Throws when the copy script fails; none when it gave nothing usable.
    virtual QCoro::Task<std::optional<MiroCopyResult>> copy() = 0;
};

struct MiroCaptureTiming {
    std::chrono::milliseconds settle{3000};
    std::chrono::milliseconds afterSelect{1000};
    int attempts = 30;
};

QCoro::Task<QString> captureMiroBoard(MiroCapturePage& page, MiroService service, QString boardID,
                                      MiroCaptureTiming timing, std::shared_ptr<MiroCancellation> cancellation);

} // namespace zuvo
