// The memory budget of the image cache: what counts against it, and the plan
// made after every render pass. The plan starts each picture of the pass from
// what it holds; when that is too much, the largest are halved until it fits;
// with room left, the smallest grow first, a level at a time, towards the size
// they want. So pictures already drawn keep their size from pass to pass, and
// the pictures in view share the budget evenly. Pictures planned smaller are
// made smaller in place; the decodes the plan asks for start while their room
// is free.
#include "ui/Canvas/Images/BoardImageCache.h"

#include "ui/Canvas/Images/PictureMemory.h"

#include <algorithm>
#include <queue>

namespace zuvo {

namespace {

QSize capped(QSize size, int longer)
{
    const int side = std::max(size.width(), size.height());
    if (side <= longer)
        return size;
    const double scale = double(longer) / side;
    return QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
}

int longerSide(const QImage& image) { return std::max(image.width(), image.height()); }

} // namespace

qint64 BoardImageCache::bytesAt(QSize source, int level)
{
    constexpr qint64 bytesPerPixel = 4; // decodes are stored as 32-bit pixels
    if (!source.isValid() || source.isEmpty())
        return qint64(level) * level * bytesPerPixel;
    const QSize size = capped(source, level);
    return qint64(size.width()) * size.height() * bytesPerPixel;
}

qint64 BoardImageCache::workingBytes(QSize source, int level)
{
    return bytesAt(source, std::min(2 * level, maxPixelSize));
}

qint64 BoardImageCache::reservedBytes() const
{
    qint64 retired = 0;
    for (const Retired& r : retired_)
        retired += r.bytes;
    return memoryUsed_ - storedBytes_ - retired;
}

std::vector<QImage> BoardImageCache::storedPictures() const
{
    std::vector<QImage> pictures;
    for (const auto& [key, slot] : slots_)
        if (slot.entry.isReady())
            pictures.push_back(slot.entry.image);
    return pictures;
}

void BoardImageCache::setMemoryBudget(qint64 bytes)
{
    memoryBudget_ = bytes;
    trim();
}

void BoardImageCache::retire(qint64 bytes)
{
    storedBytes_ -= bytes;
    // Without a view told of new pictures no layer holds the old one.
    if (!onLoad) {
        memoryUsed_ -= bytes;
        releasedSinceTrim_ += bytes;
        return;
    }
    // Still counted: the layer that showed it lets go in the next pass.
    retired_.push_back({pass_, bytes});
}

int BoardImageCache::pendingDecodes() const
{
    int waiting = 0;
    for (const auto& [key, slot] : slots_)
        if (slot.entry.state == Entry::State::loading && slot.pendingLevel == 0)
            ++waiting;
    return pendingDecodes_ + waiting;
}

void BoardImageCache::releaseRetired()
{
    // A pass that began after a picture was replaced has handed its layers the
    // new one.
    std::erase_if(retired_, [&](const Retired& r) {
        if (r.afterPass >= pass_)
            return false;
        memoryUsed_ -= r.bytes;
        releasedSinceTrim_ += r.bytes;
        return true;
    });
}

void BoardImageCache::trim()
{
    releaseRetired();
    evictOverBudget({});
    const bool shrunk = shrinkOverBudget();
    // What the pictures let go of reaches the system: a zoom that replaces
    // the pictures in view by sharper or smaller ones lets go of many.
    if (releasedSinceTrim_ >= PictureMemory::trimAfter) {
        releasedSinceTrim_ = 0;
        PictureMemory::giveBack();
    }
    const bool waiting = !startPlannedDecodes();
    // The layers still show the larger pictures: a pass hands them the new
    // ones, and lets go of the replaced ones that decodes wait for.
    if ((shrunk || (waiting && !retired_.empty())) && onLoad) {
        const auto callback = onLoad;
        callback();
    }
}

void BoardImageCache::evictOverBudget(const QString& justStored)
{
    // Pictures the latest render pass asked for are not evicted: that would
    // only make the next pass decode them again, endlessly. They are planned
    // smaller instead, once the pass is over. No layer shows a picture that
    // the latest pass did not draw.
    evictUntilFits(0, [&](const QString& key, const Slot& slot) { return key == justStored || slot.pass == pass_; });
}

bool BoardImageCache::evictUntilFits(qint64 bytes, const std::function<bool(const QString&, const Slot&)>& keep)
{
    for (auto it = lru_.begin(); it != lru_.end() && memoryUsed_ + bytes > pictureBudget();) {
        const auto slot = slots_.find(it->second);
        if (slot == slots_.end()) { // not expected; keep the index consistent
            it = lru_.erase(it);
            continue;
        }
        if (keep(slot->first, slot->second)) {
            ++it;
            continue;
        }
        memoryUsed_ -= slot->second.bytes;
        releasedSinceTrim_ += slot->second.bytes;
        storedBytes_ -= slot->second.bytes;
        slots_.erase(slot);
        it = lru_.erase(it);
    }
    return memoryUsed_ + bytes <= pictureBudget();
}

void BoardImageCache::planSides(std::vector<SidePlan>& plans, qint64 room, qint64 total)
{
    // Too much held: the largest stored pictures are halved until it fits.
    const auto bytesOf = [&](const SidePlan& plan) { return plan.side > 0 ? bytesAt(plan.source, plan.side) : 0; };
    const auto larger = [&](std::size_t a, std::size_t b) { return bytesOf(plans[a]) < bytesOf(plans[b]); };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(larger)> largest(larger);
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (plans[i].stored > 0 && !plans[i].decoding)
            largest.push(i);
    while (total > room && !largest.empty()) {
        const std::size_t i = largest.top();
        largest.pop();
        SidePlan& plan = plans[i];
        if (plan.side / 2 < smallestTrimmedSide)
            continue;
        const qint64 before = bytesOf(plan);
        plan.side /= 2;
        total += bytesOf(plan) - before;
        largest.push(i);
    }

    // Room left: the smallest pictures grow first, a level at a time, towards
    // what they want. A stored picture keeps its bytes while its sharper one
    // is decoded, so its first step costs the whole new picture.
    if (total > room)
        return;
    const auto smaller = [&](std::size_t a, std::size_t b) { return plans[a].side > plans[b].side; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(smaller)> smallest(smaller);
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (!plans[i].decoding && plans[i].side < plans[i].wanted && plans[i].side >= plans[i].stored)
            smallest.push(i);
    while (!smallest.empty()) {
        const std::size_t i = smallest.top();
        smallest.pop();
        SidePlan& plan = plans[i];
        const int next = std::min(plan.wanted, std::max(smallestTrimmedSide, plan.side * 2));
        if (next <= plan.side)
            continue;
        const qint64 cost = bytesAt(plan.source, next) - (plan.side > plan.stored ? bytesOf(plan) : 0);
        if (total + cost > room)
            continue; // stays where it is
        total += cost;
        plan.side = next;
        smallest.push(i);
    }
}

bool BoardImageCache::shrinkOverBudget()
{
    // Each picture of the latest pass starts from what it holds: its stored
    // picture, or the decode on its way.
    std::vector<std::pair<const QString*, Slot*>> pictures;
    std::vector<SidePlan> plans;
    qint64 total = 0;
    for (auto& [key, slot] : slots_) {
        if (slot.pass != pass_ || slot.entry.state == Entry::State::unreadable)
            continue;
        const bool ready = slot.entry.isReady();
        const int stored = ready ? longerSide(slot.entry.image) : 0;
        const bool heldBack = slot.trimmedAt != 0 && slot.wanted <= slot.trimmedAt;
        const int wanted = ready && (slot.isFull || heldBack) ? stored : slot.wanted;
        const QSize source = slot.sourceSize.isValid() ? slot.sourceSize : (ready ? slot.entry.image.size() : QSize());
        const int side = slot.pendingLevel != 0 ? std::max(stored, slot.pendingLevel) : stored;
        pictures.emplace_back(&key, &slot);
        plans.push_back({stored, wanted, side, source, slot.pendingLevel != 0});
        if (side > 0)
            total += bytesAt(source, side);
    }
    qint64 held = 0;
    for (const Retired& r : retired_)
        held += r.bytes;
    planSides(plans, pictureBudget() - held, total);

    bool shrunk = false;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SidePlan& plan = plans[i];
        const QString& key = *pictures[i].first;
        Slot& slot = *pictures[i].second;
        slot.planned = plan.side > plan.stored && slot.pendingLevel == 0 ? plan.side : 0;
        if (!slot.entry.isReady() || plan.side >= plan.stored)
            continue;
        // Made smaller in place, so that it stays on screen, a little softer,
        // and is not decoded sharper again until it is shown larger.
        const QImage& picture = slot.entry.image;
        const QSize size = capped(plan.source.isValid() ? plan.source : picture.size(), plan.side);
        if (onLoad && memoryUsed_ + bytesAt(size, plan.side) > pictureBudget()) {
            // No room for both while a layer still shows the larger one: the
            // picture goes, and a later plan decodes it again.
            retire(slot.bytes);
            lru_.erase(slot.lastUse);
            slot.entry = Entry::loading();
            slot.bytes = 0;
            slot.level = 0;
            noteChanged(key);
            shrunk = true;
            continue;
        }
        QImage smaller = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        retire(slot.bytes);
        slot.bytes = smaller.sizeInBytes();
        storedBytes_ += slot.bytes;
        addUsed(slot.bytes);
        slot.entry.image = std::move(smaller);
        slot.level = plan.side;
        slot.isFull = false;
        slot.trimmedAt = std::max(slot.wanted, slot.trimmedAt);
        noteChanged(key);
        shrunk = true;
    }
    return shrunk;
}

bool BoardImageCache::startPlannedDecodes()
{
    if (decodesImmediately)
        return true; // lookups decode at once
    bool allStarted = true;
    for (auto& [key, slot] : slots_) {
        if (slot.pass != pass_ || slot.planned == 0)
            continue; // nothing more planned for it
        const bool ready = slot.entry.isReady();
        if (slot.entry.state == Entry::State::unreadable || slot.pendingLevel >= slot.planned)
            continue;
        if (ready && (slot.isFull || longerSide(slot.entry.image) >= slot.planned || slot.planned <= slot.level))
            continue;
        if (!ready && slot.pendingLevel != 0)
            continue; // its first decode is on its way
        if (!hasDecodingRoom(workingBytes(slot.sourceSize, slot.planned))) {
            waitingForRoom_ = true; // starts once a decode under way is done
            allStarted = false;
            continue;
        }
        if (ready)
            slot.trimmedAt = 0;
        if (!startDecode(key, slot, slot.planned)
            && !(makeRoom(bytesAt(slot.sourceSize, slot.planned)) && startDecode(key, slot, slot.planned)))
            allStarted = false; // waits for a later plan, once replaced pictures are let go
    }
    return allStarted;
}

bool BoardImageCache::makeRoom(qint64 bytes)
{
    // Pictures the latest pass did not draw leave, least recently used first.
    return evictUntilFits(
        bytes, [&](const QString&, const Slot& slot) { return slot.pass == pass_ || slot.pendingLevel != 0; });
}

} // namespace zuvo
