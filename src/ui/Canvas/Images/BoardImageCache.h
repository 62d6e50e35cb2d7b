#pragma once
// The decoded pictures of the open board's image items, by image resource id.
// Each file is decoded on the decode pool (orientation applied) at the
// resolution the view needs: one of a few levels up to 2048 pixels on the
// longer side, chosen by the picture's size on screen and decoded again at a
// higher level when the user zooms in. The outcome comes back on the main
// thread and is kept only for the document it was asked for. Decoded bitmaps
// stay within a memory budget, trimmed after every render pass: first the least
// recently used pictures that the pass did not ask for leave, then the largest
// of those it did are halved until the total fits. Main thread only, except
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
    // The longer sides pictures are decoded at, smallest first.
    static constexpr int levels[] = {256, 512, 1024, 2048};
    // Trimming never halves a picture below this longer side.
    static constexpr int smallestTrimmedSide = 16;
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

    // The entry of `key` (an image resource id) for a picture shown
    // `pixelsOnScreen` device pixels along its longer side; a key seen for the
    // first time starts decoding `file`, which must be the asset index's file
    // for the key, at the level that size needs. A ready picture decoded at a
    // lower level than now needed stays ready while a sharper decode runs.
    Entry image(const QString& key, const QString& file, double pixelsOnScreen = maxPixelSize);

    // The smallest level at least `pixels` long (the largest for more).
    static int levelFor(double pixels);

    // The picture in `file` capped at `maxPixels` on its longer side, or none
    // when the file is not a regular file lying in `assetsFolder` (when given;
    // else in the folder it is named in, so a link cannot lead elsewhere),
    // declares an absurd size, cannot be decoded, or is cut short (a JPEG
    // without its end, whose missing part would show grey). Any thread;
    // touches no cache state.
    static std::optional<QImage> decode(const QString& file, const std::optional<QString>& assetsFolder = {},
                                        int maxPixels = maxPixelSize);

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
    // Brings the decoded bitmaps within the budget; runs after every render
    // pass and after every stored decode.
    void trim();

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
        QString file;
        quint64 lastUse = 0; // key into lru_ while ready
        quint64 pass = 0;    // the render pass that last asked for it
        qint64 bytes = 0;
        int level = 0;        // the level of the stored picture
        bool isFull = false;  // the stored picture has the file's own size: no sharper one exists
        int pendingLevel = 0; // the level of a decode on its way, 0 for none
        int wanted = 0;       // the level the latest lookup needed
        int trimmedAt = 0;    // halved to fit while `wanted` was this; no sharper decode until it grows
    };

    void startDecode(const QString& key, const QString& file, int level);
    void sharpenIfNeeded(const QString& key, Slot& slot);
    void finishDecode(int generation, const QString& key, int level, std::optional<QImage> image);
    void store(const QString& key, int level, std::optional<QImage> image);
    void touch(const QString& key, Slot& slot);
    void evictOverBudget(const QString& justStored);
    void shrinkOverBudget();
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
