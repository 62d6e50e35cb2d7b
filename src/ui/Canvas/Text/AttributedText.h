#pragma once
// Builds the styled string of an item's text: its runs under the item's
// resolved style, at a font size the caller chooses. The item layer's label,
// the in-place editor and sticky-note fitting all draw or measure this string.
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/StyledText.h"

#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"

#include <QString>

#include <limits>
#include <vector>

namespace zuvo {

// Whether the runs' fonts carry the script fallbacks (CanvasFont) behind
// their family. `asNeeded` leaves them out of a string whose characters are
// all printable ASCII and line feeds that every run's own face has: it draws
// the same, and costs each run less to lay out and draw. An editor keeps them
// (`always`), since what is typed into it may need them.
enum class ScriptFallbacks { always, asNeeded };

// `text` is the plain text shown when `isPlaceholder` or when `runs` is empty
// (one plain run in the item's colour; a placeholder draws it grey). Each run
// is bold, italic, underlined or struck through when it or the style says so;
// its colour (alpha ignored) or the style's text colour; its background as
// stored; links add nothing. The size is clamped to 1…1000 points, and a size
// that is not finite falls back to the base style's. Only the first
// `characterLimit` characters are taken (a run is cut at the limit), so that
// a caller that shows part of a long text builds only that part. Never fails.
StyledText attributedText(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder,
                          const ResolvedStyle& style, double fontSize,
                          qsizetype characterLimit = std::numeric_limits<qsizetype>::max(),
                          ScriptFallbacks fallbacks = ScriptFallbacks::always);

// The font `attributedText` sets a run of `key` in at `size` points: its
// base font (with the script fallbacks behind it, or without), unhinted.
QFont runFont(const CanvasFont::Key& key, double size, bool fallbacks);

// The characters `attributedText` gives without a limit.
qsizetype attributedTextLength(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder);

// Qt's horizontal alignment flag for a resolved text alignment.
Qt::Alignment qtAlignment(HorizontalAlignment alignment);

} // namespace zuvo
