#pragma once
// Fitting the sticky notes' text ahead of need, in the background: after a
// document is loaded or its notes changed, each note whose fit the item looks
// lack, nearest the view first, on the canvas workers while no picture is
// being decoded and the view is still (CanvasFitAhead.cpp says why). Then
// the costly texts of the notes whose labels wait to be legible are laid
// out the same way, into the looks' label texts.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Layers/LabelTextCache.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zuvo {

class BoardDocument;
class BoardImageCache;
class CanvasItemLooks;

class CanvasFitAhead {
public:
    // The view's centre in world points, asked at each scan.
    using ViewCentre = std::function<Point()>;

    // `document` is the view's, read at each step; the fits found go into
    // the looks' sticky fits.
    CanvasFitAhead(const QPointer<BoardDocument>& document, CanvasItemLooks& looks, const BoardImageCache& pictures,
                   ViewCentre viewCentre);

    // After a render pass: a scan soon, on another document or revision
    // than the last fitted ahead; the view counts as still from now.
    void passEnded();
    // Forgets the scan and the pieces at the workers (a document is loaded).
    void drop();
    bool isFitting() const { return timer_.isActive() || scanning_ || waits_ || pieces_ > 0; }
    // Pieces waiting for a worker.
    std::size_t piecesWaiting() const { return lane_.waiting(); }

private:
    // A note's inputs, copied for a worker, and the size found for them.
    struct Note {
        std::int64_t id = 0;
        ItemLayout layout;
        ResolvedStyle style;
        QString text;
        SharedTextRuns runs;
        double fontSize = 0;
    };
    // Soon after a pass on another document or revision than the last
    // fitted ahead.
    void queue();
    // Starts a scan of the notes; each step of it takes a few milliseconds.
    void start();
    void scan(std::uint64_t round);
    // Keeps a few pieces of fitting at the workers, the nearest notes first.
    void post();
    // How long fitting is to wait before it posts again (0: not at all).
    int pause() const;
    void store(std::uint64_t round, const std::vector<Note>& notes);
    // Keeps posting pieces that lay out the texts of the labels waiting.
    void postLabels();
    void storeLabel(std::uint64_t round, std::int64_t id, LabelTextCache::Entry entry);
    // Whether the document is still the one scanned, at the same revision.
    bool current() const;

    const QPointer<BoardDocument>& document_;
    CanvasItemLooks& looks_;
    const BoardImageCache& pictures_;
    ViewCentre viewCentre_;
    QTimer timer_;
    const BoardDocument* fitted_ = nullptr; // and revision, last fitted ahead
    std::int64_t revision_ = -1;
    std::uint64_t round_ = 0; // one per scan; results of an older one still count
    std::size_t pieces_ = 0;  // of the round, posted and not back
    bool scanning_ = false;   // a step of the scan is queued
    bool waits_ = false;      // to go on once no decode is under way and the view is still
    QElapsedTimer lastPass_;  // since the last pass ended
    std::size_t scanned_ = 0; // items looked at by the scan
    // The notes to fit (their distance from the view's centre and id),
    // sorted once the scan is over, and how many of them are posted.
    std::vector<std::pair<double, std::int64_t>> notes_;
    std::size_t posted_ = 0;
    // The same for the labels waiting for their text, once the notes are posted.
    std::vector<std::pair<double, std::int64_t>> labels_;
    std::size_t labelsPosted_ = 0;
    std::uint64_t waitsSeen_ = 0; // the label texts' waits added, at the last scan
    // What the fits found comes back to this object of its own: results
    // still queued go with it. The lane, declared after it, is gone first,
    // so that no piece hands anything back once the fitting is going.
    QObject context_;
    CanvasWorkers::Lane lane_{context_};
};

} // namespace zuvo
