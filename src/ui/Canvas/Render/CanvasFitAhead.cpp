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
//
// A note's text is laid out again at no zoom once it is, but the first zoom
// that makes a note of many style runs legible lays it out, a millisecond a
// note: such notes whose labels a pass found too small to read have their
// text laid out in pieces of one after the fits, and the zoom takes it.
#include "ui/Canvas/Render/CanvasFitAhead.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Render/CanvasItemLooks.h"
#include "ui/Canvas/Scene/QtInternals.h"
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

CanvasFitAhead::CanvasFitAhead(const QPointer<BoardDocument>& document, CanvasItemLooks& looks,
                               const BoardImageCache& pictures, ViewCentre viewCentre)
    : document_(document), looks_(looks), pictures_(pictures), viewCentre_(std::move(viewCentre))
{
}

void CanvasFitAhead::passEnded()
{
    if (fitted_ != document_.data() || revision_ != document_->revision()
        || waitsSeen_ != looks_.labelTexts().waitsAdded())
        queue();
    lastPass_.start();
}

void CanvasFitAhead::queue()
{
    if (timer_.isActive())
        return;
    if (timer_.interval() != scanDelayMilliseconds) { // once, on the first use
        timer_.setSingleShot(true);
        timer_.setInterval(scanDelayMilliseconds);
        timer_.callOnTimeout(&context_, [this] { start(); });
    }
    timer_.start();
}

void CanvasFitAhead::drop()
{
    timer_.stop();
    lane_.drop();
    ++round_;
    pieces_ = 0;
    scanning_ = false;
    waits_ = false;
    scanned_ = 0;
    notes_.clear();
    posted_ = 0;
    labels_.clear();
    labelsPosted_ = 0;
    fitted_ = nullptr;
    revision_ = -1;
}

bool CanvasFitAhead::current() const
{
    return document_ && fitted_ == document_.data() && revision_ == document_->revision();
}

void CanvasFitAhead::start()
{
    drop(); // what is still queued is scanned again
    if (!document_)
        return;
    fitted_ = document_.data();
    revision_ = document_->revision();
    waitsSeen_ = looks_.labelTexts().waitsAdded();
    scanning_ = true;
    scan(round_);
}

void CanvasFitAhead::scan(std::uint64_t round)
{
    if (round != round_)
        return; // dropped meanwhile
    scanning_ = false;
    if (!current())
        return; // the pass of the change asked for another scan
    // The notes whose fit is not known, nearest the view's centre first.
    const auto& items = document_->board().items;
    const auto& layouts = document_->layout().layouts;
    const Point centre = viewCentre_();
    QElapsedTimer step;
    step.start();
    const std::size_t first = scanned_;
    while (scanned_ < items.size()) {
        // The clock is read before an item is taken, so that the next step
        // begins with the item this one left.
        if (scanned_ > first && scanned_ % itemsPerClockLook == 0 && step.nsecsElapsed() > scanStepNanoseconds) {
            scanning_ = true;
            QTimer::singleShot(0, &context_, [this, round] { scan(round); });
            return;
        }
        const BoardItem& item = items[scanned_++];
        if (item.kind != ItemKind::sticker)
            continue;
        const auto placed = layouts.find(item.id);
        if (placed == layouts.end()
            || looks_.stickyFits().holds(item.id,
                                         fitInputs(placed->second, looks_.resolvedStyle(item), looks_.textRuns(item))))
            continue;
        const Point at = placed->second.center;
        notes_.emplace_back(std::hypot(at.x - centre.x, at.y - centre.y), item.id);
    }
    const LabelTextCache& texts = looks_.labelTexts();
    for (const std::int64_t id : texts.waiting()) {
        const auto placed = layouts.find(id);
        if (placed == layouts.end() || texts.find(id))
            continue;
        const Point at = placed->second.center;
        labels_.emplace_back(std::hypot(at.x - centre.x, at.y - centre.y), id);
    }
    std::stable_sort(notes_.begin(), notes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(labels_.begin(), labels_.end());
    post();
}

int CanvasFitAhead::pause() const
{
    // Pictures being decoded keep the cores busy, and the frames that show
    // them the main thread: the notes wait until they are in.
    if (pictures_.pendingDecodes() > 0)
        return picturesPollMilliseconds;
    if (lastPass_.isValid() && lastPass_.elapsed() < stillMilliseconds)
        return int(stillMilliseconds - lastPass_.elapsed());
    return 0;
}

void CanvasFitAhead::post()
{
    if (scanning_ || waits_ || !current())
        return;
    if (const int wait = pause(); wait > 0) {
        waits_ = true;
        QTimer::singleShot(wait, &context_, [this, round = round_] {
            if (round != round_)
                return;
            waits_ = false;
            post();
        });
        return;
    }
    const auto& layouts = document_->layout().layouts;
    const std::uint64_t round = round_;
    while (pieces_ < piecesAtWorkers && posted_ < notes_.size()) {
        std::vector<Note> piece;
        while (piece.size() < notesPerPiece && posted_ < notes_.size()) {
            const std::int64_t id = notes_[posted_++].second;
            const BoardItem* item = document_->item(id);
            const SharedTextRuns& runs = looks_.textRuns(*item);
            piece.push_back({id, layouts.at(id), looks_.resolvedStyle(*item), runs.text(), runs});
        }
        ++pieces_;
        lane_.post([this, round, piece = std::move(piece)]() mutable -> std::function<void()> {
            for (Note& note : piece)
                note.fontSize = StickyTextFit::fitFontSize(fitInputs(note.layout, note.style, note.runs));
            return [this, round, piece = std::move(piece)] { store(round, piece); };
        });
    }
    if (posted_ == notes_.size())
        postLabels();
}

void CanvasFitAhead::postLabels()
{
    // Text laid out here is drawn on the main thread with engines of its
    // own only while Qt's internals may be used (drawTextLine); otherwise a
    // label lays its text out on the thread that draws it.
    if (!QtInternals::usable())
        return;
    const auto& layouts = document_->layout().layouts;
    const std::uint64_t round = round_;
    while (pieces_ < piecesAtWorkers && labelsPosted_ < labels_.size() && !looks_.labelTexts().isFull()) {
        const std::int64_t id = labels_[labelsPosted_++].second;
        const BoardItem* item = document_->item(id);
        if (!item || item->kind != ItemKind::sticker || !layouts.contains(id))
            continue;
        // The note's content as a pass hands it to its layer, for its label's text.
        ItemLayer::Content note;
        note.item.id = id;
        note.item.kind = item->kind;
        note.layout = layouts.at(id);
        note.style = looks_.resolvedStyle(*item);
        note.runs = looks_.textRuns(*item);
        note.text = note.runs.text();
        const std::optional<double> fitted = looks_.stickyFits().known(id,
                                                                       fitInputs(note.layout, note.style, note.runs));
        ++pieces_;
        lane_.post([this, round, note = std::move(note), fitted]() -> std::function<void()> {
            LabelTextCache::Entry entry;
            if (const std::optional<ItemLayer::NoteText> text = ItemLayer::noteText(note)) {
                entry.key = text->key;
                entry.points = fitted ? *fitted : ItemLayer::measureStickyFit(note);
                entry.width = text->width;
                entry.heightLimit = text->heightLimit;
                entry.text = ItemLayer::layOutText(note, entry.points, entry.width, entry.heightLimit);
            }
            return [this, round, id = note.item.id, entry = std::move(entry)] { storeLabel(round, id, entry); };
        });
    }
}

void CanvasFitAhead::storeLabel(std::uint64_t round, std::int64_t id, LabelTextCache::Entry entry)
{
    if (round != round_)
        return;
    if (pieces_ > 0)
        --pieces_;
    // An entry serves only a label of the inputs it was laid out for: a note
    // changed meanwhile does not take it.
    if (document_ && !entry.text.string.isEmpty())
        looks_.labelTexts().store(id, std::move(entry));
    post();
}

void CanvasFitAhead::store(std::uint64_t round, const std::vector<Note>& notes)
{
    if (round == round_ && pieces_ > 0)
        --pieces_;
    if (!document_)
        return;
    // The round's notes were copied at the document's current revision:
    // their inputs are still theirs.
    if (round == round_ && current()) {
        for (const Note& note : notes) {
            const StickyTextFit::Content fitted = fitInputs(note.layout, note.style, note.runs);
            looks_.stickyFits().storeAhead(note.id, fitted, fitted, note.fontSize);
        }
        post();
        return;
    }
    // A note edited, resized or gone since it was fitted keeps no size: the
    // next scan (after the pass of its revision) fits it again.
    const auto& layouts = document_->layout().layouts;
    for (const Note& note : notes) {
        const BoardItem* item = document_->item(note.id);
        const auto placed = layouts.find(note.id);
        if (!item || item->kind != ItemKind::sticker || placed == layouts.end())
            continue;
        looks_.stickyFits().storeAhead(note.id, fitInputs(note.layout, note.style, note.runs),
                                       fitInputs(placed->second, looks_.resolvedStyle(*item), looks_.textRuns(*item)),
                                       note.fontSize);
    }
    if (round == round_)
        post();
}

} // namespace zuvo
