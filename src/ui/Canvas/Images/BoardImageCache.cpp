// Lookups, background decodes and storing their outcome; the budget plan is
// in BoardImageCache+Budget.
#include "ui/Canvas/Images/BoardImageCache.h"

#include "ui/Canvas/Images/ImageDecodePool.h"
#include "ui/Canvas/Images/PictureMemory.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <utility>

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
            // In the background, sharper decodes wait for the plan at the end of
            // the pass, which shares the budget among all the pictures in view.
            if (decodesImmediately)
                sharpenIfNeeded(key, slot);
            return slots_.at(key).entry;
        }
        return slot.entry;
    }
    Slot& slot = slots_[key];
    slot = Slot{};
    slot.entry = Entry::loading();
    slot.file = file;
    slot.pass = pass_;
    slot.wanted = wanted;
    if (decodesImmediately) {
        shared_->decodes.fetch_add(1);
        store(key, wanted, decodeSized(file, assetsFolder_, wanted));
        return slots_.at(key).entry;
    }
    // The plan at the end of the pass starts the decode, at a size that fits
    // the budget together with every other picture in view.
    return Entry::loading();
}

void BoardImageCache::markShown(const QString& key)
{
    markPass();
    if (const auto found = slots_.find(key); found != slots_.end()) {
        found->second.pass = pass_;
        if (found->second.entry.isReady())
            touch(key, found->second);
    }
}

void BoardImageCache::repeatPass()
{
    if (shared_->passOpen)
        return; // the open pass goes on
    const quint64 latest = pass_;
    markPass();
    for (auto& [key, slot] : slots_)
        if (slot.pass == latest)
            slot.pass = pass_;
}

std::vector<QString> BoardImageCache::takeChangedKeys()
{
    std::sort(changedKeys_.begin(), changedKeys_.end());
    changedKeys_.erase(std::unique(changedKeys_.begin(), changedKeys_.end()), changedKeys_.end());
    return std::exchange(changedKeys_, {});
}

void BoardImageCache::noteChanged(const QString& key)
{
    if (onLoad)
        changedKeys_.push_back(key);
}

void BoardImageCache::sharpenIfNeeded(const QString& key, Slot& slot)
{
    // Halved to fit the budget: nothing sharper until the picture is shown larger.
    const bool heldBack = slot.trimmedAt != 0 && slot.wanted <= slot.trimmedAt;
    if (slot.isFull || slot.wanted <= slot.level || slot.pendingLevel >= slot.wanted || heldBack)
        return;
    slot.trimmedAt = 0;
    shared_->decodes.fetch_add(1);
    const int level = slot.wanted;
    std::optional<Decoded> sharper = decodeSized(slot.file, assetsFolder_, level);
    if (sharper)
        store(key, level, std::move(sharper));
    else
        slot.isFull = true; // the file no longer decodes: keep what is shown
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
    retired_.clear();
    changedKeys_.clear();
    memoryUsed_ = 0;
    peakMemoryUsed_ = 0;
    storedBytes_ = 0;
}

bool BoardImageCache::startDecode(const QString& key, Slot& slot, int level)
{
    const qint64 reserved = bytesAt(slot.sourceSize, level);
    const qint64 working = workingBytes(slot.sourceSize, level);
    if (memoryUsed_ + reserved > pictureBudget() || !hasDecodingRoom(working))
        return false;
    addUsed(reserved);
    decodingBytes_ += working;
    const int generation = generation_;
    ++pendingDecodes_;
    slot.pendingLevel = level;
    auto job = [shared = shared_, generation, key, file = slot.file, level, reserved, working, folder = assetsFolder_] {
        std::optional<Decoded> decoded;
        // A decode whose document is gone has nobody waiting for it: skip the work.
        if (shared->generation.load() == generation) {
            shared->decodes.fetch_add(1);
            decoded = decodeSized(file, folder, level);
        }
        // Back to the main thread, always through its event queue.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [shared, generation, key, level, reserved, working, decoded = std::move(decoded)]() mutable {
                if (BoardImageCache* cache = shared->cache)
                    cache->finishDecode(generation, key, level, reserved, working, std::move(decoded));
            },
            Qt::QueuedConnection);
    };
    // The canvas's own pool: nothing here waits for it, so no future is kept.
    ImageDecodePool::start(std::move(job));
    return true;
}

void BoardImageCache::finishDecode(int generation, const QString& key, int level, qint64 reserved, qint64 working,
                                   std::optional<Decoded> decoded)
{
    decodingBytes_ -= working;
    storeDecode(generation, key, level, reserved, std::move(decoded));
    // Its room lets the next planned ones start.
    if (std::exchange(waitingForRoom_, false))
        startPlannedDecodes();
}

void BoardImageCache::storeDecode(int generation, const QString& key, int level, qint64 reserved,
                                  std::optional<Decoded> decoded)
{
    --pendingDecodes_;
    if (generation != generation_)
        return;              // decoded for a document that has been replaced
    memoryUsed_ -= reserved; // the picture, when stored, is counted instead
    // A decode leaves what it worked in with its thread's heap.
    releasedSinceTrim_ += reserved;
    if (releasedSinceTrim_ >= PictureMemory::trimAfter) {
        releasedSinceTrim_ = 0;
        PictureMemory::giveBack();
    }
    const auto found = slots_.find(key);
    if (found != slots_.end()) {
        Slot& slot = found->second;
        if (slot.pendingLevel == level)
            slot.pendingLevel = 0;
        if (slot.entry.isReady() && !decoded) {
            slot.isFull = true; // a sharper decode failed: keep what is shown
            return;
        }
        if (slot.entry.isReady() && level <= slot.level)
            return; // a sharper picture arrived first
    }
    store(key, level, std::move(decoded));
    noteChanged(key);
    if (onLoad) {
        const auto callback = onLoad;
        callback();
    }
}

void BoardImageCache::store(const QString& key, int level, std::optional<Decoded> decoded)
{
    Slot& slot = slots_[key];
    if (slot.entry.isReady()) { // stored before: a layer may still show the old picture
        retire(slot.bytes);
        lru_.erase(slot.lastUse);
    }
    slot.bytes = 0;
    if (!decoded) {
        slot.entry = Entry::unreadable();
        return;
    }
    QImage& image = decoded->image;
    slot.bytes = image.sizeInBytes();
    slot.level = level;
    if (decoded->sourceSize.isValid())
        slot.sourceSize = decoded->sourceSize;
    // A picture shorter than its level is the file's own size.
    slot.isFull = level >= maxPixelSize || std::max(image.width(), image.height()) < level;
    slot.entry = Entry::ready(std::move(image));
    storedBytes_ += slot.bytes;
    addUsed(slot.bytes);
    slot.lastUse = ++useCounter_;
    lru_.emplace(slot.lastUse, key);
    if (decodesImmediately)
        evictOverBudget(key);
}

void BoardImageCache::touch(const QString& key, Slot& slot)
{
    lru_.erase(slot.lastUse);
    slot.lastUse = ++useCounter_;
    lru_.emplace(slot.lastUse, key);
}

void BoardImageCache::addUsed(qint64 bytes)
{
    memoryUsed_ += bytes;
    peakMemoryUsed_ = std::max(peakMemoryUsed_, memoryUsed_);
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
                    cache->trim(); // the pass is over: plan what it showed
            },
            Qt::QueuedConnection);
}

} // namespace zuvo
