#pragma once
// An item's styled text laid out only as far as a box shows it: the string is
// built from the runs up to a bounded number of characters, grown while the
// lines laid out from it reach its end before the box's bottom. A note of a
// million letters costs what its box holds.
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/StyledText.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"

#include <vector>

namespace zuvo {

struct BoundedText {
    // A beginning of the item's styled string (the whole when `whole`)
    // reaching past the last line below.
    StyledText string;
    // Its lines wrapped at the width, down to the first that ends below the
    // height limit; every one as in a layout of the whole text.
    TextLines lines;
    bool whole = true;
    // Whether the whole text's lines end within the limit.
    bool endsWithin() const { return lines.complete && whole; }
};

// The arguments of `attributedText` (AttributedText.h), then the wrapping
// width and the height limit, in text points. `runsContinue`: the runs are
// the beginning of a longer text, so lines that reach their end do not end
// the text.
BoundedText layoutBoundedText(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder,
                              const ResolvedStyle& style, double fontSize, double width, double heightLimit,
                              bool runsContinue = false, ScriptFallbacks fallbacks = ScriptFallbacks::always);

} // namespace zuvo
