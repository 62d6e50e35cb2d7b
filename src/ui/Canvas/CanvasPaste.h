#pragma once
// What a paste on the canvas inserts. A fresh internal copy (nothing copied
// anywhere since) wins; otherwise Miro content on the clipboard, when the
// board can paste it; otherwise the internal copy anyway. Clipboard HTML too
// large to read safely is refused instead of being pasted or passed over.
#include "core/Model/Geometry/Point.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QLatin1StringView>
#include <QString>

namespace zuvo {

struct CanvasPaste {
    CanvasPaste() = delete;

    // The marker of Miro's clipboard block in clipboard HTML.
    static constexpr QLatin1StringView miroMarker{"miro-data-v1"};
    // Clipboard HTML longer than this many UTF-16 units (128 MB of text) is
    // never decoded.
    static constexpr qsizetype maximumHTMLLength = qsizetype(64) * 1024 * 1024;
    // Where an internal copy lands, from the copied items (world units).
    static constexpr Point internalOffset{24, 24};

    // Shown by the paste model when Miro content is refused for its size.
    static QString tooLargeMessage();

    enum class MiroContent {
        none,      // no HTML, or HTML without the Miro marker
        pasteable, // HTML holding the marker, of a size that may be decoded
        tooLarge,  // HTML holding the marker, longer than the limit
    };
    static MiroContent classify(const QString* html, qsizetype limit = maximumHTMLLength);

    enum class Action { nothing, internalCopy, miro, refuseMiro };

    struct Sources {
        bool hasInternalCopy = false;     // the document's internal clipboard holds items
        bool internalCopyIsFresh = false; // the clipboard changed nowhere since the internal copy
        bool canPasteMiro = false;        // a paste model is linked and can download images
        MiroContent miro = MiroContent::none;
    };
    static Action choose(const Sources& sources);

    // The centre of the visible world rectangle, where Miro content lands.
    static Point target(const CanvasViewMapping& mapping);
};

} // namespace zuvo
