/*
 * Fetches one image into a part file, checks it, and renames it to its final name as the last
 * step, so a download appears under that name only after passing the checks. Thrown fetch errors,
 * bad statuses, wrong sizes and failed picture checks all land in one optional failure; each stage
 * runs only while it is empty, so the first problem decides the message. The picture check runs in
 * a pool of its own while the coroutine is suspended.
 */
#include "core/Miro/Assets/MiroAssetDownloader+Run.h"
#include "core/Miro/Assets/MiroImageBytes.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"
#include "core/Model/Error.h"
#include "core/Model/Result.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <filesystem>
#include <system_error>

namespace zuvo {

namespace {

// Replaces any file of the final name in one step.
Result<> moveIntoPlace(const QString& part, const QString& final)
{
    std::error_code error;
    // Both names lie in the same folder, so this is a plain rename and not a copy between file
    // systems. The overload with an error code reports a failure through it instead of throwing,
    // which lets the caller turn it into an outcome.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(final).toStdString(), error);
    if (error)
        return Failure{QStringLiteral("The image could not be saved: ")
                       + QString::fromLocal8Bit(error.message().c_str())};
    return {};
}

// Decoding a picture whole takes its size in memory: a few at a time.
QThreadPool& checkPool()
{
    static QThreadPool pool;
    // The comma expression sizes the pool while this static is initialised, so it happens once, on
    // the first call and before any job is handed to the pool.
    static const bool sized = (ThreadBudget::machine().size(pool, ThreadSet::ImageFileChecks), true);
    (void)sized;
    return pool;
}

} // namespace

QString MiroAssetDownloader::partFileName(const QString& finalName) { return finalName + QStringLiteral(".part"); }

QCoro::Task<MiroAssetDownloader::ImageOutcome> MiroAssetDownloader::fetchImage(std::shared_ptr<Run> run, QString id,
                                                                               std::optional<JSONValue> record)
{
    auto failed = [&](QString message, bool isAuth = false) {
        return ImageOutcome{id, Failure{std::move(message), isAuth}};
    };
    // The id names the file: only plain ids, so no name leaves the folder.
    if (!isPlainResourceID(id))
        co_return failed(QStringLiteral("The image id is not a plain file name"));
    // An id the metadata answer did not mention has no record and is passed on as a null pointer.
    const std::optional<QUrl> original = miroOriginalURL(record ? &*record : nullptr);
    if (!original)
        co_return failed(QStringLiteral("No original file in Miro metadata"));

    const QDir folder(run->folder);
    const std::optional<QString> extension = miroRecordExtension(record ? &*record : nullptr);
    // The final name may take its extension from the answer's type: the body
    // goes to that name followed by ".part" until it is known to be whole.
    auto finalName = [id, extension](const std::optional<QString>& contentType) {
        return miroImageFileName(id, extension, contentType);
    };
    MiroRequest request;
    request.url = *original;
    request.cookie = run->cookie;
    request.bodyFileFor = [folder, finalName](const std::optional<QString>& contentType) {
        return folder.absoluteFilePath(partFileName(finalName(contentType)));
    };
    request.maxBodyBytes = maxImageBytes_;
    request.maxDuration = maxImageDuration_;
    request.cancellation = run->cancellation;
    request.onProgress = [run, id](double fraction) { run->send(id, MiroAssetEvent::progress(fraction)); };

    std::optional<Failure> failure;
    MiroResponse response;
    try {
        QCoro::Task<MiroResponse> fetching = fetchWithRetry(std::move(request));
        response = co_await std::move(fetching);
    } catch (...) {
        failure = Failure{describeFailure(std::current_exception()), false};
    }
    // Built by the same function as the name given to the request, so the same content type leads
    // back to the file the body was written to.
    const QString final = folder.absoluteFilePath(finalName(response.contentType));
    const QString part = partFileName(final);
    if (!failure) {
        // Only 401 and 403 set isAuth, which makes runImageTasks ask for a sign-in and start no
        // further images. The size test also catches a missing file: QFileInfo reports 0 for it,
        // which cannot equal a body size just found to be non-zero.
        if (response.status == 401 || response.status == 403)
            failure = Failure{QStringLiteral("Miro refused the session"), true};
        else if (response.status < 200 || response.status > 299)
            failure = Failure{QStringLiteral("HTTP ") + QString::number(response.status), false};
        else if (response.bodySize == 0 || QFileInfo(part).size() != response.bodySize)
            failure = Failure{QStringLiteral("Response was not an image"), false};
    }
    if (!failure) {
        const std::optional<QString> type = response.contentType;
        // Path and type are copied into the job because it runs on another thread. A check that
        // returns an error fails the image just as a damaged picture does.
        QFuture<Result<ImageFileCheck>> checking = startInPoolFor<ImageFileCheck>(
            checkPool(), "a check of a downloaded image", [part, type] { return checkImageFile(part, type); });
        const Result<ImageFileCheck> check = co_await checking;
        if (!check)
            failure = Failure{check.error(), false};
        else if (check.value() == ImageFileCheck::notAnImage)
            failure = Failure{QStringLiteral("Response was not an image"), false};
        else if (check.value() == ImageFileCheck::damaged)
            failure = Failure{QStringLiteral("The image arrived incomplete or damaged"), false};
    }
    // The stages above only note the failure and leave the part file behind; it is removed here
    // for all of them.
    if (failure) {
        QFile::remove(part);
        co_return ImageOutcome{id, failure};
    }

    // The extension can come from the metadata or the answer, so the finished path is tested as
    // well as the id. With the folder "/pics", a final path of "/pics/sub/a.png" has the parent
    // "/pics/sub" and is turned down before the rename.
    if (QFileInfo(final).absolutePath() != folder.absolutePath()) {
        QFile::remove(part);
        co_return failed(QStringLiteral("The image id is not a plain file name"));
    }
    if (const Result<> moved = moveIntoPlace(part, final); !moved) {
        QFile::remove(part);
        co_return failed(moved.error());
    }
    co_return ImageOutcome{id, std::nullopt};
}

} // namespace zuvo
