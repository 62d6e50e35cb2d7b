#include "core/LibraryWindow/ViewModel/MissingBundleCheck.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"

#include <utility>

namespace zuvo {

MissingBundleCheck::MissingBundleCheck(BoardStore::MissingBoardsTest test, QObject* parent)
    : QObject(parent), test_(std::move(test))
{
    ThreadBudget::machine().size(pool_, ThreadSet::MissingBundleChecks);
    pool_.setObjectName(QStringLiteral("MissingBundleCheck"));
}

MissingBundleCheck::~MissingBundleCheck()
{
    // The worker posts its report to this object; it must be done before this
    // object goes. The posted report goes with it.
    pool_.waitForDone();
}

void MissingBundleCheck::request(std::vector<QUuid> ids)
{
    if (running_) {
        pending_ = std::move(ids);
        return;
    }
    start(std::move(ids));
}

void MissingBundleCheck::start(std::vector<QUuid> ids)
{
    running_ = true;
    startInPool(pool_, "a check for missing bundles", [this, test = test_, ids = std::move(ids)]() mutable {
        // A test that throws counts none missing, so the check still ends
        // and a later request runs.
        QSet<QUuid> missing;
        runGuarded("a check for missing bundles", [&] { missing = test(ids); });
        QMetaObject::invokeMethod(
            this, [this, ids = std::move(ids), missing = std::move(missing)] { finished(ids, missing); },
            Qt::QueuedConnection);
    });
}

void MissingBundleCheck::finished(const std::vector<QUuid>& ids, const QSet<QUuid>& missing)
{
    if (pending_) {
        std::vector<QUuid> next = std::move(*pending_);
        pending_.reset();
        start(std::move(next));
    } else {
        running_ = false;
    }
    emit checked(ids, missing);
}

} // namespace zuvo
