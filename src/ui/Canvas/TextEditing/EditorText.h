#pragma once
// The text between an item's runs and the in-place editor's document. The
// editor opens with the styled string the canvas draws, plus what drawing
// leaves out but the commit must give back unchanged: each run's link, its
// exact text colour and highlight (drawn text is opaque, and a drawn colour
// is rounded), and the bold and italic a run asks for even where its font
// family has no such face. The commit reads the document back into runs.
#include "ui/Canvas/Text/StyledText.h"

#include "core/Model/Style/RGBA.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"

#include <QColor>
#include <QTextCharFormat>

#include <optional>
#include <vector>

class QTextDocument;

namespace zuvo {

// Character-format properties of the editor's own: a run's stored colour or
// highlight beside the colour it is drawn in.
inline constexpr int exactForegroundProperty = QTextFormat::UserProperty + 0x7a01;
inline constexpr int exactBackgroundProperty = QTextFormat::UserProperty + 0x7a02;

// Records `color` as the stored value of the colour drawn as `drawn`.
void setExactColor(QTextCharFormat& format, int property, const RGBA& color, const QColor& drawn);
// The stored colour, when the format has one and still draws in the colour it
// was stored with.
std::optional<RGBA> exactColor(const QTextCharFormat& format, int property, const QColor& drawn);

// The styled string the editor opens with, at `fontSize`.
StyledText editorStyledText(const std::vector<TextRun>& runs, const ResolvedStyle& style, double fontSize);

// The format new text gets in an empty item: the item's base font, colour
// and size, as a single space of its styled text has them.
QTextCharFormat editorTypingFormat(const ResolvedStyle& style, double fontSize);

// The runs split where the editor stops showing them: a text the editor
// lays out at once stays within `editorCharacters` characters and has no
// piece without a break opportunity longer than `editorWordCharacters`
// (Qt wraps such a piece in time that grows with the square of its length).
// The tail is kept aside unchanged and follows the edited text when the
// edit is written, so a note of a million letters opens at once and loses
// nothing.
inline constexpr qsizetype editorCharacters = 10000;
inline constexpr qsizetype editorWordCharacters = 2000;
struct EditableRuns {
    std::vector<TextRun> shown;
    std::vector<TextRun> tail; // empty when the whole text is shown
};
EditableRuns splitEditableRuns(const std::vector<TextRun>& runs);

// Replaces the document's content with the runs (no undo step, not modified).
void loadEditorDocument(QTextDocument& document, const std::vector<TextRun>& runs, const ResolvedStyle& style,
                        double fontSize);

// The document's text as runs, one per stretch of equal format (`richTextRuns`).
std::vector<TextRun> documentTextRuns(const QTextDocument& document, const ResolvedStyle& style);

} // namespace zuvo
