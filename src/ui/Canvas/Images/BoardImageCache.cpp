#include "ui/Canvas/Images/BoardImageCache.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <mutex>

namespace zuvo {

BoardImageCache::BoardImageCache() : shared_(std::make_shared<Shared>())
{
    shared_->cache = this;
    // The limit is process-wide; set it once, here on the main thread, before
    // the first decode can run.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(decodeAllocationLimitMB); });
}

BoardImageCache::~BoardImageCache()
{
    // Queued decodes see that nobody waits for them and skip their work; results
    // still on their way find no cache.
    shared_->generation.store(-1);
    shared_->cache = nullptr;
}

BoardImageCache::Entry BoardImageCache::image(const QString& key, const QString& file)
{
    markPass();
    if (auto found = slots_.find(key); found != slots_.end()) {
        Slot& slot = found->second;
        slot.pass = pass_;
        if (slot.entry.isReady())
            touch(key, slot);
        return slot.entry;
    }
    if (decodesImmediately) {
        shared_->decodes.fetch_add(1);
        slots_[key].pass = pass_;
        store(key, decode(file, assetsFolder_));
        return slots_.at(key).entry;
    }
    slots_[key] = Slot{Entry::loading(), 0, pass_, 0};
    startDecode(key, file);
    return Entry::loading();
}

std::optional<BoardImageCache::Entry> BoardImageCache::entry(const QString& key) const
{
    const auto found = slots_.find(key);
    if (found == slots_.end())
        return std::nullopt;
    return found->second.entry;
}

void BoardImageCache::dropUnreadable()
{
    std::erase_if(slots_, [](const auto& pair) { return pair.second.entry.state == Entry::State::unreadable; });
}

void BoardImageCache::reset()
{
    ++generation_;
    shared_->generation.store(generation_);
    slots_.clear();
    lru_.clear();
    memoryUsed_ = 0;
}

void BoardImageCache::setMemoryBudget(qint64 bytes)
{
    memoryBudget_ = bytes;
    evictOverBudget({});
}

void BoardImageCache::startDecode(const QString& key, const QString& file)
{
    const int generation = generation_;
    ++pendingDecodes_;
    auto job = [shared = shared_, generation, key, file, folder = assetsFolder_] {
        std::optional<QImage> image;
        // A decode whose document is gone has nobody waiting for it: skip the work.
        if (shared->generation.load() == generation) {
            shared->decodes.fetch_add(1);
            image = decode(file, folder);
        }
        // Back to the main thread, always through its event queue.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [shared, generation, key, image] {
                if (BoardImageCache* cache = shared->cache)
                    cache->finishDecode(generation, key, image);
            },
            Qt::QueuedConnection);
    };
    // The shared pool runs it; nothing here waits for it, so no future is kept.
    QThreadPool::globalInstance()->start(std::move(job));
}

void BoardImageCache::finishDecode(int generation, const QString& key, std::optional<QImage> image)
{
    --pendingDecodes_;
    if (generation != generation_)
        return; // decoded for a document that has been replaced
    store(key, std::move(image));
    if (onLoad) {
        const auto callback = onLoad;
        callback();
    }
}

void BoardImageCache::store(const QString& key, std::optional<QImage> image)
{
    Slot& slot = slots_[key];
    if (slot.entry.isReady()) { // stored before: replace its accounting
        memoryUsed_ -= slot.bytes;
        lru_.erase(slot.lastUse);
    }
    slot.bytes = 0;
    if (!image) {
        slot.entry = Entry::unreadable();
        return;
    }
    slot.bytes = image->sizeInBytes();
    slot.entry = Entry::ready(std::move(*image));
    memoryUsed_ += slot.bytes;
    slot.lastUse = ++useCounter_;
    lru_.emplace(slot.lastUse, key);
    evictOverBudget(key);
}

void BoardImageCache::touch(const QString& key, Slot& slot)
{
    lru_.erase(slot.lastUse);
    slot.lastUse = ++useCounter_;
    lru_.emplace(slot.lastUse, key);
}

void BoardImageCache::evictOverBudget(const QString& justStored)
{
    // Pictures the latest render pass asked for stay even over budget: evicting
    // them would only make that pass decode them again, endlessly.
    for (auto it = lru_.begin(); it != lru_.end() && memoryUsed_ > memoryBudget_;) {
        const auto slot = slots_.find(it->second);
        if (slot == slots_.end()) { // not expected; keep the index consistent
            it = lru_.erase(it);
            continue;
        }
        if (slot->first == justStored || slot->second.pass == pass_) {
            ++it;
            continue;
        }
        memoryUsed_ -= slot->second.bytes;
        slots_.erase(slot);
        it = lru_.erase(it);
    }
}

void BoardImageCache::markPass()
{
    // Lookups between two returns to the event loop belong to one render pass.
    if (shared_->passOpen)
        return;
    ++pass_;
    shared_->passOpen = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [shared = shared_] { shared->passOpen = false; }, Qt::QueuedConnection);
}

} // namespace zuvo
