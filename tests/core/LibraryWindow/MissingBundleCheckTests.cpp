// The background check for boards whose bundle folder is gone.
#include "core/LibraryWindow/ViewModel/MissingBundleCheck.h"

#include "support/EventWait.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace zuvo;
using namespace zuvo::test;

// A check whose test throws ends with none missing, and the request that
// waited behind it still runs.
TEST(MissingBundleCheck, ATestThatThrowsStillEndsAndTheNextRequestRuns)
{
    std::atomic<int> calls = 0;
    const QUuid gone = QUuid::createUuid();
    MissingBundleCheck check([&](const std::vector<QUuid>& ids) -> QSet<QUuid> {
        if (calls++ == 0)
            throw std::runtime_error("the disk went away");
        return QSet<QUuid>(ids.begin(), ids.end());
    });
    std::vector<QSet<QUuid>> answers;
    QObject::connect(&check, &MissingBundleCheck::checked,
                     [&](const std::vector<QUuid>&, const QSet<QUuid>& missing) { answers.push_back(missing); });
    check.request({QUuid::createUuid()});
    check.request({gone}); // waits behind the first
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[0].isEmpty());
    EXPECT_EQ(answers[1], QSet<QUuid>{gone});
}
