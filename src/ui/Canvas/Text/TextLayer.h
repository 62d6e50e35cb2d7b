#pragma once
// A layer that draws a styled string in its bounds: lines from the top,
// wrapped at the bounds width or
// kept on one line each, aligned left, centred or right, and cut at the end
// with an ellipsis when the text does not fit. Nothing outside the bounds is
// drawn. The string is laid out in the layer's own units when it is first
// drawn after a change of string, size or settings (only the lines down to
// the bounds' bottom), and reused otherwise, so
// moving or scaling the layer lays out no text. Glyphs are drawn as outlines
// at the painter's resolution, so the text is sharp at any scale;
// `pixelRatio` is only the caller's hint and changes nothing here.
#include "ui/Canvas/Scene/CanvasLayer.h"
#include "ui/Canvas/Text/StyledText.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include "core/Model/Style/StyleEnums.h"

#include <memory>
#include <vector>

namespace zuvo {

class TextLayer : public CanvasLayer {
public:
    enum class Truncation { none, end };

    TextLayer() = default;

    const StyledText& string() const { return string_; }
    void setString(const StyledText& string);
    // The string with its lines wrapped at `width` as the caller laid them
    // out (layoutStyledLines), which drawing at that width reuses as far as
    // they reach.
    void setString(const StyledText& string, TextLines lines, double width);

    // Wrapped: lines break at the bounds width. Not wrapped: each paragraph is
    // one line (too long a line is cut when truncating).
    bool wrapped() const { return wrapped_; }
    void setWrapped(bool wrapped);

    HorizontalAlignment alignmentMode() const { return alignment_; }
    void setAlignmentMode(HorizontalAlignment alignment);

    Truncation truncationMode() const { return truncation_; }
    void setTruncationMode(Truncation truncation);

    // Lays the string out for the current bounds now rather than when it is
    // first drawn, so that a worker thread can do it for the thread that draws.
    void layOut() const { prepared(); }

    void drawContent(QPainter& painter) const override;
    void primeSharedParts(SharedPaintPriming& priming) const override;
    bool drawsContent() const override { return true; }

    // The lines that drawing shows (laying the text out when needed), from
    // the top; exposed for checks of the line breaking.
    QStringList visibleLines() const;
    // The laid-out lines that drawing shows, as `visibleLines`; exposed for
    // checks of what drawing them on a thread leaves in their layouts.
    const std::vector<LaidOutLine>& drawnLines() const { return prepared().lines; }

private:
    struct Prepared {
        QSizeF size;
        std::vector<LaidOutLine> lines; // those drawn
        // Whether every line's ink stays within a line's height of its box,
        // so that a line that far outside the clip draws nothing (false for
        // text with combining marks, whose stacks may reach any height).
        bool inkNearLines = false;
    };

    const Prepared& prepared() const;
    Prepared prepare() const;
    // The line from `start` (which showed `shown` characters) cut to
    // `width`, with its ellipsis.
    StyledText elidedLine(qsizetype start, qsizetype shown, double width) const;
    // The line from `line`'s start cut to `width` with an ellipsis, laid out
    // on its own where `line` was.
    LaidOutLine elidedLayout(const LaidOutLine& line, double width, Qt::Alignment alignment) const;

    StyledText string_;
    TextLines givenLines_;
    double givenWidth_ = -1;
    bool wrapped_ = false;
    HorizontalAlignment alignment_ = HorizontalAlignment::left;
    Truncation truncation_ = Truncation::none;
    // Drawing state derived from the properties above and the bounds size.
    mutable std::unique_ptr<Prepared> prepared_;
};

} // namespace zuvo
