#pragma once
// What the renderer reads of each item before it draws it: its resolved
// style, cached by id while its Miro id is unchanged, its text runs, read
// again only when its rich-text source changes or its box grows, the
// sticky notes' fitted text sizes and their costly texts laid out ahead. Filled for all items at once when a
// document is loaded; main thread only.
#include "core/Model/BoardItem.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Layers/LabelTextCache.h"
#include "ui/Canvas/Render/CanvasStyleMap.h"
#include "ui/Canvas/Text/SharedTextRuns.h"
#include "ui/Canvas/Text/StickyFitCache.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <unordered_map>

namespace zuvo {

class BoardDocument;

class CanvasItemLooks {
public:
    // `document` is the view's: read at each call, it may be none.
    explicit CanvasItemLooks(const QPointer<BoardDocument>& document);

    // Forgets every item's; with a document, reads the styles and texts of
    // all its items at once.
    void reset(const BoardDocument* document);
    // The item's text runs as far as its box can show them.
    const SharedTextRuns& textRuns(const BoardItem& item);
    // The item's resolved style (a table cell takes its table's styling).
    const ResolvedStyle& resolvedStyle(const BoardItem& item);
    StickyFitCache& stickyFits() { return stickyFits_; }
    const StickyFitCache& stickyFits() const { return stickyFits_; }
    LabelTextCache& labelTexts() { return labelTexts_; }
    const LabelTextCache& labelTexts() const { return labelTexts_; }
    // The runs of an item without text.
    static const SharedTextRuns& noRuns();
    // Rich-text sources parsed so far.
    std::uint64_t textParseCount() const { return textParses_; }

private:
    struct CachedStyle {
        QString miroID;
        ResolvedStyle style;
    };

    const QPointer<BoardDocument>& document_;
    std::unordered_map<std::int64_t, CachedStyle> styles_;
    std::unordered_map<std::int64_t, SharedTextRuns> runs_;
    StickyFitCache stickyFits_; // the sticky notes' fitted text sizes
    LabelTextCache labelTexts_; // their costly texts laid out ahead
    std::unordered_map<std::int64_t, ReadText> runSources_;
    std::uint64_t textParses_ = 0;
};

} // namespace zuvo
