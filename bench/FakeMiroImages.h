#pragma once
// The loopback fake answering as Miro's image service for the download
// benchmarks: one metadata record per requested id, then the same image bytes
// for every image, each after `delayMs`. Include only with ZUVO_HAS_FAKE_MIRO.
#include "support/FakeMiroServer.h"

#include <QUrlQuery>

namespace zuvo {

inline void serveBenchImages(test::FakeMiroServer& server, QByteArray image, int delayMs)
{
    using test::FakeAnswer;
    server.setHandler([&server, image, delayMs](const test::FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.path.endsWith(QLatin1String("/resources/batch/meta"))) {
            QByteArray records;
            for (const auto& [key, id] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) {
                if (!records.isEmpty())
                    records += ',';
                records += R"({"id":")" + id.toUtf8() + R"(","files":{"original":")"
                           + server.url("127.0.0.1", "/img/" + id).toEncoded() + R"("},"meta":{"extension":"png"}})";
            }
            return FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json");
        }
        FakeAnswer answer = FakeAnswer::ok(image, "image/png");
        answer.delayMs = delayMs;
        return answer;
    });
}

} // namespace zuvo
