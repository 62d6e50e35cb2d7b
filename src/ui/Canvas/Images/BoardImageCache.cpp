#include "ui/Canvas/Images/BoardImageCache.h"

#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <map>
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

int BoardImageCache::levelFor(double pixels)
{
    for (const int level : levels)
        if (pixels <= level)
            return level;
    return maxPixelSize; // also for a size that is not a number
}

BoardImageCache::Entry BoardImageCache::image(const QString& key, const QString& file, double pixelsOnScreen)
{
    markPass();
    const int wanted = levelFor(pixelsOnScreen);
    if (auto found = slots_.find(key); found != slots_.end()) {
        Slot& slot = found->second;
        slot.pass = pass_;
        slot.wanted = wanted;
        slot.file = file;
        if (slot.entry.isReady()) {
            touch(key, slot);
            sharpenIfNeeded(key, slot);
            return slots_.at(key).entry;
        }
        return slot.entry;
    }
    Slot& slot = slots_[key];
    slot = Slot{Entry::loading(), file, 0, pass_, 0, 0, false, 0, wanted, 0};
    if (decodesImmediately) {
        shared_->decodes.fetch_add(1);
        store(key, wanted, decode(file, assetsFolder_, wanted));
        return slots_.at(key).entry;
    }
    startDecode(key, file, wanted);
    return Entry::loading();
}

void BoardImageCache::sharpenIfNeeded(const QString& key, Slot& slot)
{
    // Halved to fit the budget: nothing sharper until the picture is shown larger.
    const bool heldBack = slot.trimmedAt != 0 && slot.wanted <= slot.trimmedAt;
    if (slot.isFull || slot.wanted <= slot.level || slot.pendingLevel >= slot.wanted || heldBack)
        return;
    slot.trimmedAt = 0;
    if (decodesImmediately) {
        shared_->decodes.fetch_add(1);
        const int level = slot.wanted;
        std::optional<QImage> sharper = decode(slot.file, assetsFolder_, level);
        if (sharper)
            store(key, level, std::move(sharper));
        else
            slot.isFull = true; // the file no longer decodes: keep what is shown
        return;
    }
    startDecode(key, slot.file, slot.wanted);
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
    trim();
}

void BoardImageCache::trim()
{
    evictOverBudget({});
    shrinkOverBudget();
}

void BoardImageCache::startDecode(const QString& key, const QString& file, int level)
{
    const int generation = generation_;
    ++pendingDecodes_;
    slots_[key].pendingLevel = level;
    auto job = [shared = shared_, generation, key, file, level, folder = assetsFolder_] {
        std::optional<QImage> image;
        // A decode whose document is gone has nobody waiting for it: skip the work.
        if (shared->generation.load() == generation) {
            shared->decodes.fetch_add(1);
            image = decode(file, folder, level);
        }
        // Back to the main thread, always through its event queue.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [shared, generation, key, level, image] {
                if (BoardImageCache* cache = shared->cache)
                    cache->finishDecode(generation, key, level, image);
            },
            Qt::QueuedConnection);
    };
    // The canvas's own pool runs it, never Qt's shared one, which the raster
    // engine waits on while painting; nothing here waits for it.
    ImageDecodePool::pool().start(std::move(job));
}

void BoardImageCache::finishDecode(int generation, const QString& key, int level, std::optional<QImage> image)
{
    --pendingDecodes_;
    if (generation != generation_)
        return; // decoded for a document that has been replaced
    const auto found = slots_.find(key);
    if (found != slots_.end()) {
        Slot& slot = found->second;
        if (slot.pendingLevel == level)
            slot.pendingLevel = 0;
        if (slot.entry.isReady() && !image) {
            slot.isFull = true; // a sharper decode failed: keep what is shown
            return;
        }
        if (slot.entry.isReady() && level <= slot.level)
            return; // a sharper picture arrived first
    }
    store(key, level, std::move(image));
    if (onLoad) {
        const auto callback = onLoad;
        callback();
    }
}

void BoardImageCache::store(const QString& key, int level, std::optional<QImage> image)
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
    slot.level = level;
    // A picture shorter than its level is the file's own size.
    slot.isFull = level >= maxPixelSize || std::max(image->width(), image->height()) < level;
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
    // Pictures the latest render pass asked for are not evicted: that would
    // only make the next pass decode them again, endlessly. They are shrunk
    // instead, once the pass is over.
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

void BoardImageCache::shrinkOverBudget()
{
    if (memoryUsed_ <= memoryBudget_)
        return;
    // The largest pictures give the most back; each is halved in place, so
    // that it stays on screen, a little softer, and is not decoded sharper
    // again until it is shown larger.
    std::multimap<qint64, QString, std::greater<>> bySize;
    for (const auto& [key, slot] : slots_)
        if (slot.entry.isReady())
            bySize.emplace(slot.bytes, key);
    while (memoryUsed_ > memoryBudget_ && !bySize.empty()) {
        const auto largest = bySize.begin();
        Slot& slot = slots_.at(largest->second);
        const QString key = largest->second;
        bySize.erase(largest);
        QImage& picture = slot.entry.image;
        if (std::max(picture.width(), picture.height()) / 2 < smallestTrimmedSide)
            continue;
        QImage half = picture.scaled(std::max(1, picture.width() / 2), std::max(1, picture.height() / 2),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        memoryUsed_ -= slot.bytes;
        slot.bytes = half.sizeInBytes();
        memoryUsed_ += slot.bytes;
        picture = std::move(half);
        slot.level = std::max(picture.width(), picture.height());
        slot.isFull = false;
        slot.trimmedAt = std::max(slot.wanted, slot.trimmedAt);
        bySize.emplace(slot.bytes, key);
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
        QMetaObject::invokeMethod(
            app,
            [shared = shared_] {
                shared->passOpen = false;
                if (BoardImageCache* cache = shared->cache)
                    cache->trim(); // the pass is over: what it did not show may go
            },
            Qt::QueuedConnection);
}

} // namespace zuvo
