/*
 * Runs one download to its end against the local fake server and keeps what came out of it for the
 * checks. A test installs the standard answers with serveMetadataAndImages, builds its list with
 * imagesOf and hands both list and downloader to downloadNow. The metadata answers point back at
 * the same server, so the image requests that follow land there too. The session, the result and
 * the recorded events stay open to the test afterwards.
 */
#pragma once
// A downloader over the loopback fake: a fixed session, metadata generated from
// the requested ids (originals on the other host, "/img/<id>"), PNG images.
#include "MiroTestSupport.h"

#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Transport/MiroCancellation.h"

#include <QBuffer>
#include <QImage>
#include <QUrlQuery>

namespace zuvo::test {

// Gives out the same cookie header at each call and counts the calls, so a test can show that a
// run did not need the session.
class FixedSession : public MiroSessionProviding {
public:
    explicit FixedSession(std::optional<QString> value) : value(std::move(value)) {}
    QCoro::Task<std::optional<QString>> cookieHeader() override
    {
        ++asked;
        co_return value;
    }
    // Empty plays a signed-out user. It is read anew at each call, so a test may change it after
    // the downloader has been built.
    std::optional<QString> value;
    int asked = 0;
};

// Encoded in memory; a larger side gives a larger body for tests that need one.
inline QByteArray pngBytes(int size = 4)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString metadataPath(const QString& boardID)
{
    return QStringLiteral("/api/v1/boards/%1/resources/batch/meta").arg(boardID);
}

// The ids of a metadata request, decoded, in order.
inline QStringList requestedIDs(const FakeRequest& request)
{
    QStringList ids;
    // The ids come as repeated "ids" items, so all matches are gathered and other items skipped.
    for (const auto& [key, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
        if (key == QLatin1String("ids"))
            ids << value;
    return ids;
}

// One metadata record per requested id, each pointing at
// https://127.0.0.1:<port>/img/<id> as a PNG.
inline FakeAnswer metadataAnswer(FakeMiroServer& server, const FakeRequest& request)
{
    QByteArray records;
    for (const QString& id : requestedIDs(request)) {
        // The ids go into the JSON unescaped: one with a quote or a backslash would break the
        // whole answer.
        if (!records.isEmpty())
            records += ',';
        records += R"({"id":")" + id.toUtf8() + R"(","files":{"original":")"
                   + server.url("127.0.0.1", "/img/" + id).toEncoded() + R"("},"meta":{"extension":"png"}})";
    }
    return FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json");
}

// Answers every metadata request with one record per id pointing at
// https://127.0.0.1:<port>/img/<id>, and every /img/ path with a PNG.
inline void serveMetadataAndImages(FakeMiroServer& server, int imageDelayMs = 0, QByteArray image = pngBytes())
{
    // The handler runs long after this call returns, so it holds its own copies of the image and
    // the delay. The delay slows pictures, not metadata.
    server.setHandler([&server, imageDelayMs, image](const FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.path.endsWith(QLatin1String("/resources/batch/meta")))
            return metadataAnswer(server, request);
        if (request.path.startsWith(QLatin1String("/img/"))) {
            FakeAnswer answer = FakeAnswer::ok(image, "image/png");
            answer.delayMs = imageDelayMs;
            return answer;
        }
        return std::nullopt;
    });
}

// The events are kept beside the result because some failures show up in the result alone, without
// an event.
struct DownloadRun {
    MiroDownloadResult result;
    std::vector<std::pair<QString, MiroAssetEvent>> events;

    // Keeps the order of arrival and any repeats: an id with three progress events is listed three
    // times.
    std::vector<QString> eventIDs(MiroAssetEvent::Kind kind) const
    {
        std::vector<QString> ids;
        for (const auto& [id, event] : events)
            if (event.kind == kind)
                ids.push_back(id);
        return ids;
    }
};

inline DownloadRun downloadNow(MiroAssetDownloading& downloader, std::vector<ImageResource> images,
                               const QString& folder, std::shared_ptr<MiroCancellation> cancellation = nullptr,
                               std::function<void(const QString&, const MiroAssetEvent&)> also = nullptr)
{
    DownloadRun run;
    // Blocks until the task is done, so the callback may hold a reference to the local run. The
    // extra callback comes after the event has been recorded.
    run.result = QCoro::waitFor(downloader.download(
        std::move(images), folder,
        [&run, also](const QString& id, const MiroAssetEvent& event) {
            run.events.emplace_back(id, event);
            if (also)
                also(id, event);
        },
        std::move(cancellation)));
    return run;
}

inline std::vector<ImageResource> imagesOf(const QStringList& ids, const QString& boardID = QStringLiteral("board1"))
{
    std::vector<ImageResource> images;
    for (const QString& id : ids)
        images.push_back(ImageResource{id, boardID, std::nullopt, std::nullopt, std::nullopt});
    return images;
}

} // namespace zuvo::test
