// Pasting on the canvas: a fresh internal copy, else Miro content from the
// clipboard at the centre of the view, else the internal copy anyway; and
// the clipboard bookkeeping behind the choice.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/BoardWindow/Paste/MiroPasting.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/CanvasPaste.h"
#include "ui/Canvas/ClipboardChangeCounter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zuvo {

namespace {

// The clipboard's HTML, when it has any.
std::optional<QString> clipboardHTML()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasHtml())
        return std::nullopt;
    return data->html();
}

} // namespace

void BoardCanvasView::noteInternalCopy() { d->pasteState->copyChangeCount = ClipboardChangeCounter::changeCount(); }

std::optional<QString> BoardCanvasView::miroClipboardHTML() const
{
    MiroPasting* miro = d->pasteState->miro;
    if (!miro || !miro->canPaste())
        return std::nullopt;
    std::optional<QString> html = clipboardHTML();
    if (CanvasPaste::classify(html ? &*html : nullptr) != CanvasPaste::MiroContent::pasteable)
        return std::nullopt;
    return html;
}

void BoardCanvasView::paste()
{
    if (!d->document)
        return;
    CanvasPaste::Sources sources;
    sources.hasInternalCopy = !d->document->clipboard().empty();
    sources.internalCopyIsFresh = ClipboardChangeCounter::changeCount() == d->pasteState->copyChangeCount;
    MiroPasting* miro = d->pasteState->miro;
    sources.canPasteMiro = miro && miro->canPaste();
    // The clipboard is read only when its content could be used.
    std::optional<QString> html;
    if (sources.canPasteMiro && !(sources.hasInternalCopy && sources.internalCopyIsFresh))
        html = clipboardHTML();
    sources.miro = CanvasPaste::classify(html ? &*html : nullptr);

    switch (CanvasPaste::choose(sources)) {
    case CanvasPaste::Action::nothing:
        return;
    case CanvasPaste::Action::internalCopy:
        d->document->insertItems(d->document->clipboard(), CanvasPaste::internalOffset);
        return;
    case CanvasPaste::Action::refuseMiro:
        if (onPasteRefused)
            onPasteRefused(CanvasPaste::tooLargeMessage());
        return;
    case CanvasPaste::Action::miro:
        pasteMiro(*miro, *html);
        return;
    }
}

void BoardCanvasView::pasteMiro(MiroPasting& miro, const QString& html)
{
    const std::size_t before = d->document->board().items.size();
    const Point target = CanvasPaste::target(mapping());
    // Failures are the paste model's to show; the board is then unchanged.
    miro.paste(html, target.x, target.y);
    // The first content pasted into an empty board is fitted into view.
    if (before == 0 && d->document && !d->document->board().items.empty()) {
        d->needsFit = true;
        fitIfNeeded();
        render();
    }
}

} // namespace zuvo
