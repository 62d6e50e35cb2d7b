#include "core/Library/BundleTemporarySweep.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"

#include <utility>

namespace zuvo {

BundleTemporarySweep::BundleTemporarySweep(std::shared_ptr<LibraryService> service, QObject* parent)
    : QObject(parent), service_(std::move(service))
      // File times come from a coarser clock than this one: a second's margin
      // keeps a file written just after this moment from counting as older.
      ,
      before_(QDateTime::currentDateTimeUtc().addSecs(-1))
{
    ThreadBudget::machine().size(pool_, ThreadSet::TemporarySweeps);
    pool_.setObjectName(QStringLiteral("BundleTemporarySweep"));
}

BundleTemporarySweep::~BundleTemporarySweep()
{
    // The search posts its answer to this object; it must be done before this
    // object goes. The posted answer goes with it.
    pool_.waitForDone();
}

void BundleTemporarySweep::start()
{
    if (started_)
        return;
    started_ = true;
    const BoardStore::BundleTemporariesSearch search = service_->store().bundleTemporariesSearch(before_);
    if (!search) {
        emit finished({});
        return;
    }
    running_ = true;
    startInPool(pool_, "a search for bundle temporaries", [this, search] {
        // A search that throws finds nothing, so the sweep still ends.
        std::vector<QString> paths;
        runGuarded("a search for bundle temporaries", [&] { paths = search(); });
        QMetaObject::invokeMethod(
            this, [this, paths = std::move(paths)] { found(paths); }, Qt::QueuedConnection);
    });
}

void BundleTemporarySweep::found(const std::vector<QString>& paths)
{
    running_ = false;
    emit finished(service_->removeWriteTemporaries(paths));
}

} // namespace zuvo
