#include "ui/Canvas/CanvasPaste.h"

namespace zuvo {

QString CanvasPaste::tooLargeMessage()
{
    return QStringLiteral("Could not paste from Miro: The copied content is too large to paste.");
}

CanvasPaste::MiroContent CanvasPaste::classify(const QString* html, qsizetype limit)
{
    if (!html || !html->contains(miroMarker))
        return MiroContent::none;
    return html->size() > limit ? MiroContent::tooLarge : MiroContent::pasteable;
}

CanvasPaste::Action CanvasPaste::choose(const Sources& sources)
{
    if (sources.hasInternalCopy && sources.internalCopyIsFresh)
        return Action::internalCopy;
    if (sources.canPasteMiro && sources.miro == MiroContent::pasteable)
        return Action::miro;
    // Oversized Miro content is refused rather than skipped, so that a paste
    // the user meant for it never drops an older internal copy instead.
    if (sources.canPasteMiro && sources.miro == MiroContent::tooLarge)
        return Action::refuseMiro;
    return sources.hasInternalCopy ? Action::internalCopy : Action::nothing;
}

Point CanvasPaste::target(const CanvasViewMapping& mapping)
{
    return mapping.viewToWorld(Point{mapping.viewSize.width / 2, mapping.viewSize.height / 2});
}

} // namespace zuvo
