#include "DownloaderTestSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using namespace std::chrono_literals;

namespace {

// One picture's time bound covers all of its attempts and the waits between
// them: a server error that is slow to come, tried again, gets no fresh
// bound, and neither does a wait longer than the time left. Each case takes
// longer than the bound in all (three slow answers, or a long wait), while no
// single attempt does.
TEST(DownloadBound, TheTimeBoundCoversEveryAttemptOfAPicture)
{
    FakeAnswer slowError = FakeAnswer::withStatus(503);
    slowError.delayMs = 600;
    const struct {
        const char* name;
        FakeAnswer answer;
        MiroAssetDownloader::Delays delays;
    } cases[] = {
        {"slow errors", slowError, {30ms, 60ms}},
        {"a long wait", FakeAnswer::withStatus(503), {5s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMiroServer server;
        TempDir dir;
        serveMetadataAndImages(server);
        server.answer("/img/slow", {c.answer});
        const auto downloader = std::make_shared<MiroAssetDownloader>(
            fakeTransport(server), std::make_shared<FixedSession>(QStringLiteral("sid=1")), c.delays,
            fakeService(server), MiroRequest::defaultMaxBodyBytes, 1000ms);
        const DownloadRun run = downloadNow(*downloader, imagesOf({"slow", "quick"}), dir.file("assets"));
        EXPECT_EQ(run.result.saved, std::vector<QString>{"quick"});
        EXPECT_EQ(run.result.failures,
                  (std::map<QString, QString>{{"slow", "The download took too long: more than 1 second"}}));
        EXPECT_LE(server.requestsTo("/img/slow").size(), 2u) << "no attempt starts once the time is up";
    }
}

} // namespace
