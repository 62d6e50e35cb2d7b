#pragma once
// The decoded pictures of the open board's image items, by image resource id.
// Each file is decoded on the decode pool (orientation applied) at the
// resolution the view needs: one of a few levels up to 2048 pixels on the
// longer side, chosen by the picture's size on screen and decoded again at a
// higher level when the user zooms in. The outcome comes back on the main
// thread and is kept only for the document it was asked for.
//
// Decoded bitmaps stay within a memory budget that counts everything the canvas
// holds: the stored pictures, the room reserved for decodes on their way,
// pictures just replaced that the layers may still show until the next render
// pass, and the canvas's board cache. After every pass the cache plans what the pictures in view may take:
// pictures the pass did not ask for leave first (least recently used first),
// then the largest of those in view are planned a level smaller until the plan
// fits; a sharper decode starts only when its room is free. Main thread only,
// except `decode`.
#include <QImage>
#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zuvo {

class BoardImageCache {
public:
    static constexpr int maxPixelSize = 2048;
    // The longer sides pictures are decoded at for their size on screen, smallest first.
    static constexpr int levels[] = {256, 512, 1024, 2048};
    // Fitting the budget halves pictures down to this longer side, no further.
    static constexpr int smallestTrimmedSide = 16;
    static constexpr qint64 defaultMemoryBudget = 512LL * 1024 * 1024;
    // Pictures declaring more than this are refused before decoding.
    static constexpr int maxSourceSide = 65535;
    static constexpr qint64 maxSourcePixels = 1LL << 28;
    // What one decode may allocate for a full-size bitmap, in megabytes.
    static constexpr int decodeAllocationLimitMB = 256;
    // What the decodes under way may work in at once: many small ones run
    // side by side on every core, a few large ones at a time. At least one
    // always runs.
    static constexpr qint64 decodingRoom = 48LL * 1024 * 1024;
    // What a decode of a picture of `source` pixels at `level` works in: a
    // picture read at a reduced size passes through a bitmap up to twice as
    // long on each side.
    static qint64 workingBytes(QSize source, int level);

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
    // The same, with the size the file declares (invalid when it declares none).
    struct Decoded {
        QImage image;
        QSize sourceSize;
    };
    static std::optional<Decoded> decodeSized(const QString& file, const std::optional<QString>& assetsFolder,
                                              int maxPixels);
    // The bytes of a picture of `source` pixels capped at `level` on its longer
    // side; `level` squared when the size is unknown (an upper bound).
    static qint64 bytesAt(QSize source, int level);

    // One picture of a pass in the budget's plan: the longer side it stores
    // (0 for none), the side the pass wants, and the side it is to be held at
    // (in: what it holds or is decoding; out: the plan's), with the size of its
    // source when known. A picture with a decode on its way keeps its side.
    struct SidePlan {
        int stored = 0;
        int wanted = 0;
        int side = 0;
        QSize source;
        bool decoding = false;
    };
    // Plans the sides within `room` bytes, `total` being what the plans hold
    // now: too much held, the largest stored pictures are halved until it fits;
    // room left, the smallest grow a level at a time towards what they want.
    // Pure: no picture is touched.
    static void planSides(std::vector<SidePlan>& plans, qint64 room, qint64 total);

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
    // The bytes of the canvas's other bitmaps (its board cache): they count
    // against the budget too, and the pictures get what is left. Planned for
    // from the next pass on.
    void setBackingBytes(qint64 bytes) { backingBytes_ = std::max<qint64>(0, bytes); }
    qint64 backingBytes() const { return backingBytes_; }
    // What the pictures may take of the budget.
    qint64 pictureBudget() const { return std::max<qint64>(0, memoryBudget_ - backingBytes_); }
    // Everything counted against the budget: stored pictures, room reserved
    // for decodes on their way and replaced pictures not yet let go.
    qint64 memoryUsed() const { return memoryUsed_; }
    // The most `memoryUsed` has been since the cache was made or reset.
    qint64 peakMemoryUsed() const { return peakMemoryUsed_; }
    // The bytes of the stored pictures alone.
    qint64 storedBytes() const { return storedBytes_; }
    // The room reserved for decodes on their way (their results included,
    // until they are stored).
    qint64 reservedBytes() const;
    // The stored pictures (shared copies).
    std::vector<QImage> storedPictures() const;
    // Plans the pictures of the latest pass within the budget (see above);
    // runs after every render pass.
    void trim();
    // The pictures of the latest pass that the layers may hold on to until the
    // next pass: called by a pass that draws the key's picture without asking
    // for it again (a layer that only moved).
    void markShown(const QString& key);
    // Opens a pass that asks again for every picture the latest one drew:
    // for an update of the layers whose pictures changed, which asks for
    // nothing else. Nothing while a pass is open.
    void repeatPass();
    // The keys whose stored picture changed outside a lookup (a decode came
    // back, a picture was made smaller or let go to fit the budget) since the
    // last call, each once; only while `onLoad` is set.
    std::vector<QString> takeChangedKeys();

    // Files decoded so far (including unreadable outcomes); decodes skipped
    // because their document was replaced do not count.
    int decodeCount() const { return shared_->decodes.load(); }
    // Background decodes whose outcome has not come back yet, and pictures
    // waiting for their first decode to start.
    int pendingDecodes() const;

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
        QSize sourceSize;     // the file's own size, once known
        int planned = 0;      // the longer side the latest plan gave it
    };
    // A replaced picture that a layer may still show, released after a pass
    // that began once it was replaced.
    struct Retired {
        quint64 afterPass = 0;
        qint64 bytes = 0;
    };

    // Starts a decode when its room fits the budget (true), reserving it.
    bool startDecode(const QString& key, Slot& slot, int level);
    void sharpenIfNeeded(const QString& key, Slot& slot);
    void finishDecode(int generation, const QString& key, int level, qint64 reserved, qint64 working,
                      std::optional<Decoded> decoded);
    void storeDecode(int generation, const QString& key, int level, qint64 reserved, std::optional<Decoded> decoded);
    bool hasDecodingRoom(qint64 working) const
    {
        return decodingBytes_ == 0 || decodingBytes_ + working <= decodingRoom;
    }
    void store(const QString& key, int level, std::optional<Decoded> decoded);
    void touch(const QString& key, Slot& slot);
    void evictOverBudget(const QString& justStored);
    // Lowers the pictures of the latest pass until their plan fits; true when
    // any stored picture was made smaller.
    bool shrinkOverBudget();
    // False when a planned decode is still waiting for its room.
    bool startPlannedDecodes();
    // Evicts pictures the latest pass did not draw until `bytes` more fit; true when they do.
    bool makeRoom(qint64 bytes);
    // Evicts ready pictures, least recently used first, until `bytes` more fit,
    // passing over those `keep` names; true when they fit.
    bool evictUntilFits(qint64 bytes, const std::function<bool(const QString&, const Slot&)>& keep);
    void releaseRetired();
    void retire(qint64 bytes);
    void addUsed(qint64 bytes);
    void markPass();
    void noteChanged(const QString& key);

    std::unordered_map<QString, Slot> slots_;
    std::map<quint64, QString> lru_; // use counter -> key, of ready entries
    quint64 useCounter_ = 0;
    quint64 pass_ = 0;
    int generation_ = 0;
    int pendingDecodes_ = 0;
    qint64 memoryBudget_ = defaultMemoryBudget;
    qint64 backingBytes_ = 0;
    qint64 decodingBytes_ = 0;     // what the decodes under way work in, of every generation
    bool waitingForRoom_ = false;  // a planned decode waits for one under way to finish
    qint64 releasedSinceTrim_ = 0; // let go of since the allocator was last trimmed
    qint64 memoryUsed_ = 0;
    qint64 peakMemoryUsed_ = 0;
    qint64 storedBytes_ = 0;
    std::vector<Retired> retired_;
    std::vector<QString> changedKeys_;
    std::optional<QString> assetsFolder_;
    std::shared_ptr<Shared> shared_;
};

} // namespace zuvo
