// The sticky notes' text fitted ahead of need. A zoom to where the notes
// become legible lays out every note in view at once; fitting their text then
// (a binary search over sizes, each size a font engine that every thread makes
// for itself the first time) would cost the first such zoom more than all the
// rest of its pass. So when a document is loaded, or its notes change, the
// notes whose fit the cache lacks are fitted on the canvas workers while they
// are idle, nearest the view first, and stored here as their results come
// back: the zoom finds them known, and the engines already made. The scan
// that finds them runs in steps of a few milliseconds, and only a few pieces
// are at the workers at a time, so that neither holds up a frame. Making
// font engines takes a lock of the whole process that all text drawn on the
// main thread takes as well (the canvas's and the window's around it): so
// the pieces go out only while the view is still, never during a pan or a
// zoom, nor while pictures arrive.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Text/StickyTextFit.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// Notes fitted in one piece of background work: small, so that the workers
// soon see a pass's job, and yet not one result per note to hand back.
constexpr std::size_t notesPerPiece = 4;
// Pieces at the workers at once: enough to keep them busy between two
// results, few enough that a drop or a new scan wastes little.
constexpr std::size_t piecesAtWorkers = 8;
// A scan waits this long after the pass that asked for it, so that a series
// of edits (typing) is scanned once.
constexpr int scanDelayMilliseconds = 50;
// One step of the scan takes about this long on the main thread, then lets
// frames and input through (a board of 20,000 items takes tens of them).
constexpr qint64 scanStepNanoseconds = 2'000'000;
// How often fitting that waits for pictures looks whether they are in.
constexpr int picturesPollMilliseconds = 100;
// The view counts as still this long after its last pass: the steps of a pan
// or a zoom (each notch settles in a pass) come closer together than this.
constexpr int stillMilliseconds = 200;
// Items looked at between two looks at the clock.
constexpr std::size_t itemsPerClockLook = 64;

StickyTextFit::Content fitInputs(const ItemLayout& layout, const ResolvedStyle& style, const SharedTextRuns& runs)
{
    return {layout, style, runs.text(), runs};
}

} // namespace

void CanvasRenderer::queueFitAhead()
{
    if (fitAheadTimer_.isActive())
        return;
    if (fitAheadTimer_.interval() != scanDelayMilliseconds) { // once, on the first use
        fitAheadTimer_.setSingleShot(true);
        fitAheadTimer_.setInterval(scanDelayMilliseconds);
        fitAheadTimer_.callOnTimeout(&fitAheadContext_, [this] { fitAhead(); });
    }
    fitAheadTimer_.start();
}

void CanvasRenderer::dropFitAhead()
{
    fitAheadTimer_.stop();
    fitAheadLane_.drop();
    ++fitAheadRound_;
    fitAheadPieces_ = 0;
    fitAheadScanning_ = false;
    fitAheadWaits_ = false;
    fitAheadScanned_ = 0;
    fitAheadNotes_.clear();
    fitAheadPosted_ = 0;
    fitAheadDocument_ = nullptr;
    fitAheadRevision_ = -1;
}

bool CanvasRenderer::fitAheadCurrent() const
{
    return d_.document && fitAheadDocument_ == d_.document.data() && fitAheadRevision_ == d_.document->revision();
}

void CanvasRenderer::fitAhead()
{
    dropFitAhead(); // what is still queued is scanned again
    if (!d_.document)
        return;
    fitAheadDocument_ = d_.document.data();
    fitAheadRevision_ = d_.document->revision();
    fitAheadScanning_ = true;
    scanFitAhead(fitAheadRound_);
}

void CanvasRenderer::scanFitAhead(std::uint64_t round)
{
    if (round != fitAheadRound_)
        return; // dropped meanwhile
    fitAheadScanning_ = false;
    if (!fitAheadCurrent())
        return; // the pass of the change asked for another scan
    // The notes whose fit is not known, nearest the view's centre first.
    const auto& items = d_.document->board().items;
    const auto& layouts = d_.document->layout().layouts;
    const Point centre = d_.view.mapping().visibleWorldRect(0).center();
    QElapsedTimer step;
    step.start();
    while (fitAheadScanned_ < items.size()) {
        const BoardItem& item = items[fitAheadScanned_++];
        if (fitAheadScanned_ % itemsPerClockLook == 0 && step.nsecsElapsed() > scanStepNanoseconds) {
            fitAheadScanning_ = true;
            QTimer::singleShot(0, &fitAheadContext_, [this, round] { scanFitAhead(round); });
            return;
        }
        if (item.kind != ItemKind::sticker)
            continue;
        const auto placed = layouts.find(item.id);
        if (placed == layouts.end()
            || stickyFits_.holds(item.id, fitInputs(placed->second, resolvedStyle(item), textRuns(item))))
            continue;
        const Point at = placed->second.center;
        fitAheadNotes_.emplace_back(std::hypot(at.x - centre.x, at.y - centre.y), item.id);
    }
    std::stable_sort(fitAheadNotes_.begin(), fitAheadNotes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    postFitsAhead();
}

int CanvasRenderer::fitAheadWait() const
{
    // Pictures being decoded keep the cores busy, and the frames that show
    // them the main thread: the notes wait until they are in.
    if (imageCache_.pendingDecodes() > 0)
        return picturesPollMilliseconds;
    if (lastPass_.isValid() && lastPass_.elapsed() < stillMilliseconds)
        return int(stillMilliseconds - lastPass_.elapsed());
    return 0;
}

void CanvasRenderer::postFitsAhead()
{
    if (fitAheadScanning_ || fitAheadWaits_ || !fitAheadCurrent())
        return;
    if (const int wait = fitAheadWait(); wait > 0) {
        fitAheadWaits_ = true;
        QTimer::singleShot(wait, &fitAheadContext_, [this, round = fitAheadRound_] {
            if (round != fitAheadRound_)
                return;
            fitAheadWaits_ = false;
            postFitsAhead();
        });
        return;
    }
    const auto& layouts = d_.document->layout().layouts;
    const std::uint64_t round = fitAheadRound_;
    while (fitAheadPieces_ < piecesAtWorkers && fitAheadPosted_ < fitAheadNotes_.size()) {
        std::vector<FitAheadNote> piece;
        while (piece.size() < notesPerPiece && fitAheadPosted_ < fitAheadNotes_.size()) {
            const std::int64_t id = fitAheadNotes_[fitAheadPosted_++].second;
            const BoardItem* item = d_.document->item(id);
            const SharedTextRuns& runs = textRuns(*item);
            piece.push_back({id, layouts.at(id), resolvedStyle(*item), runs.text(), runs});
        }
        ++fitAheadPieces_;
        fitAheadLane_.post([this, round, piece = std::move(piece)]() mutable -> std::function<void()> {
            for (FitAheadNote& note : piece)
                note.fontSize = StickyTextFit::fitFontSize(fitInputs(note.layout, note.style, note.runs));
            return [this, round, piece = std::move(piece)] { storeFitsAhead(round, piece); };
        });
    }
}

void CanvasRenderer::storeFitsAhead(std::uint64_t round, const std::vector<FitAheadNote>& notes)
{
    if (round == fitAheadRound_ && fitAheadPieces_ > 0)
        --fitAheadPieces_;
    if (!d_.document)
        return;
    // The round's notes were copied at the document's current revision:
    // their inputs are still theirs.
    if (round == fitAheadRound_ && fitAheadCurrent()) {
        for (const FitAheadNote& note : notes) {
            const StickyTextFit::Content fitted = fitInputs(note.layout, note.style, note.runs);
            stickyFits_.storeAhead(note.id, fitted, fitted, note.fontSize);
        }
        postFitsAhead();
        return;
    }
    // A note edited, resized or gone since it was fitted keeps no size: the
    // next scan (after the pass of its revision) fits it again.
    const auto& layouts = d_.document->layout().layouts;
    for (const FitAheadNote& note : notes) {
        const BoardItem* item = d_.document->item(note.id);
        const auto placed = layouts.find(note.id);
        if (!item || item->kind != ItemKind::sticker || placed == layouts.end())
            continue;
        stickyFits_.storeAhead(note.id, fitInputs(note.layout, note.style, note.runs),
                               fitInputs(placed->second, resolvedStyle(*item), textRuns(*item)), note.fontSize);
    }
    if (round == fitAheadRound_)
        postFitsAhead();
}

} // namespace zuvo
