#pragma once
// The decoded pictures of the open board's image items, by image resource id.
// Each file is decoded once, on the thread pool, into a bitmap of at most 2048
// pixels on its longer side (orientation applied); the outcome comes back on the
// main thread and is kept only for the document it was asked for. Decoded
// bitmaps stay within a memory budget: the least recently used leave first, but
// never one that the latest render pass asked for. Main thread only, except
// `decode`.
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zuvo {

class BoardImageCache {
public:
    static constexpr int maxPixelSize = 2048;
    static constexpr qint64 defaultMemoryBudget = 512LL * 1024 * 1024;
    // Pictures declaring more than this are refused before decoding.
    static constexpr int maxSourceSide = 65535;
    static constexpr qint64 maxSourcePixels = 1LL << 28;
    // What one decode may allocate for a full-size bitmap, in megabytes.
    static constexpr int decodeAllocationLimitMB = 256;

    struct Entry {
        enum class State { ready, loading, unreadable };
        State state = State::loading;
        QImage image; // the decoded picture; only when ready

        static Entry ready(QImage image) { return {State::ready, std::move(image)}; }
        static Entry loading() { return {State::loading, {}}; }
        static Entry unreadable() { return {State::unreadable, {}}; }
        bool isReady() const { return state == State::ready; }
    };

    BoardImageCache();
    ~BoardImageCache();
    BoardImageCache(const BoardImageCache&) = delete;
    BoardImageCache& operator=(const BoardImageCache&) = delete;

    // Called on the main thread after a background decode has stored its outcome.
    std::function<void()> onLoad;
    // Decode synchronously inside `image` (tests); the canvas leaves it false.
    bool decodesImmediately = false;

    // The entry of `key` (an image resource id); a key seen for the first time
    // starts decoding `file`, which must be the asset index's file for the key.
    Entry image(const QString& key, const QString& file);

    // The picture in `file` capped at maxPixelSize, or none when the file is not
    // a regular file lying in `assetsFolder` (when given; else in the folder it is
    // named in, so a link cannot lead elsewhere), declares an absurd size, or
    // cannot be decoded. Any thread; touches no cache state.
    static std::optional<QImage> decode(const QString& file, const std::optional<QString>& assetsFolder = {});

    // Forgets the unreadable entries so that they are tried again (new asset files).
    void dropUnreadable();
    // Starts a new document: generation + 1, every entry forgotten; decodes still
    // queued for the old one are skipped, running ones store nothing.
    void reset();

    int generation() const { return generation_; }
    // The entry of a key without starting a decode or counting as a use.
    std::optional<Entry> entry(const QString& key) const;
    std::size_t entryCount() const { return slots_.size(); }

    // The folder whose files may be decoded (the bundle's assets folder).
    void setAssetsFolder(std::optional<QString> folder) { assetsFolder_ = std::move(folder); }
    const std::optional<QString>& assetsFolder() const { return assetsFolder_; }

    qint64 memoryBudget() const { return memoryBudget_; }
    void setMemoryBudget(qint64 bytes);
    qint64 memoryUsed() const { return memoryUsed_; }

    // Files decoded so far (including unreadable outcomes); decodes skipped
    // because their document was replaced do not count.
    int decodeCount() const { return shared_->decodes.load(); }
    // Background decodes whose outcome has not come back yet.
    int pendingDecodes() const { return pendingDecodes_; }

private:
    // What the background decodes share with the cache. The atomics are read on
    // any thread; `cache` and `passOpen` only on the main thread.
    struct Shared {
        std::atomic<int> generation{0}; // -1 once the cache is gone
        std::atomic<int> decodes{0};
        BoardImageCache* cache = nullptr; // none once the cache is gone
        bool passOpen = false;
    };
    struct Slot {
        Entry entry;
        quint64 lastUse = 0; // key into lru_ while ready
        quint64 pass = 0;    // the render pass that last asked for it
        qint64 bytes = 0;
    };

    void startDecode(const QString& key, const QString& file);
    void finishDecode(int generation, const QString& key, std::optional<QImage> image);
    void store(const QString& key, std::optional<QImage> image);
    void touch(const QString& key, Slot& slot);
    void evictOverBudget(const QString& justStored);
    void markPass();

    std::unordered_map<QString, Slot> slots_;
    std::map<quint64, QString> lru_; // use counter -> key, of ready entries
    quint64 useCounter_ = 0;
    quint64 pass_ = 0;
    int generation_ = 0;
    int pendingDecodes_ = 0;
    qint64 memoryBudget_ = defaultMemoryBudget;
    qint64 memoryUsed_ = 0;
    std::optional<QString> assetsFolder_;
    std::shared_ptr<Shared> shared_;
};

} // namespace zuvo
