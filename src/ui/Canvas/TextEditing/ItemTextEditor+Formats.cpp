// The four inline formats of the editor: applying them to the selection or
// the typing format, and reading which are in force.
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include "ui/Canvas/TextEditing/DocumentFormatRuns.h"

#include <QGraphicsTextItem>
#include <QTextCursor>
#include <QTextDocument>

namespace zuvo {

namespace {

// One property in Qt's font range is enough, a size or weight alone included; a format that
// carries only a colour counts as naming no font.
bool namesFont(const QTextCharFormat& format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() >= QTextFormat::FirstFontProperty && it.key() <= QTextFormat::LastFontProperty)
            return true;
    }
    return false;
}

// Medium itself is not bold, DemiBold and heavier are. A format with no weight set reads as
// Normal, so callers check namesFont first.
bool isBold(const QTextCharFormat& format) { return format.fontWeight() > QFont::Medium; }

bool isUnderlined(const QTextCharFormat& format)
{
    // The underline style wins when both properties are present: NoUnderline stored beside a true
    // FontUnderline reads as not underlined, and a wavy line reads as underlined.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        return format.intProperty(QTextFormat::TextUnderlineStyle) != QTextCharFormat::NoUnderline;
    return format.boolProperty(QTextFormat::FontUnderline);
}

// The same font with the trait added or removed. The face's own style name
// is dropped, so that the font matches the face of the new weight or slant
// in its family (or is emboldened or slanted where the family has none).
void convertTrait(QTextCharFormat& format, bool bold, bool add)
{
    format.clearProperty(QTextFormat::FontStyleName);
    // Removing bold always lands on Normal, whatever the weight was: a Black run toggled off does
    // not return to Black when toggled on again, but becomes Bold.
    if (bold)
        format.setFontWeight(add ? QFont::Bold : QFont::Normal);
    else
        format.setFontItalic(add);
}

// Both properties are cleared because isUnderlined falls back to the second: with only the style
// removed, a leftover FontUnderline would still read as on. Off is stored as absence, not as a
// false value.
void setUnderline(QTextCharFormat& format, bool on)
{
    format.clearProperty(QTextFormat::TextUnderlineStyle);
    format.clearProperty(QTextFormat::FontUnderline);
    if (on)
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
}

void setStrikethrough(QTextCharFormat& format, bool on)
{
    format.clearProperty(QTextFormat::FontStrikeOut);
    if (on)
        format.setFontStrikeOut(true);
}

// Replaces the format of every stretch of the range by `change` of it, in one
// undo step.
template <typename Change> void reformat(QTextDocument& document, int start, int end, Change change)
{
    // The runs are collected before the first change. Formatting alters no characters, so their
    // start positions hold through the whole loop.
    const std::vector<FormatRun> runs = documentFormatRuns(document, start, end);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const FormatRun& run : runs) {
        QTextCharFormat format = run.format;
        change(format);
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + int(run.text.size()), QTextCursor::KeepAnchor);
        // Sets the whole format instead of merging it, since a merge would keep the properties
        // that `change` cleared. Starting from the run's own format keeps its colour, size and
        // link.
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace

QTextCharFormat ItemTextEditor::currentFormat() const
{
    const QTextCursor cursor = text_->textCursor();
    // The start is the lower end whichever way the selection was dragged. The cursor's own
    // charFormat() would describe the character before its position, which may lie outside the
    // selection.
    if (cursor.hasSelection())
        return documentCharFormatAt(*text_->document(), cursor.selectionStart());
    return typingFormat();
}

std::optional<QFont> ItemTextEditor::currentFont() const
{
    const QTextCharFormat format = currentFormat();
    // Without this check format.font() would hand back a default font as if the text had asked for
    // it.
    if (!namesFont(format))
        return std::nullopt;
    return format.font();
}

TextFormatSet ItemTextEditor::activeFormats() const
{
    const QTextCharFormat format = currentFormat();
    TextFormatSet active;
    if (namesFont(format) && isBold(format))
        active.insert(TextFormat::bold);
    if (namesFont(format) && format.fontItalic())
        active.insert(TextFormat::italic);
    if (isUnderlined(format))
        active.insert(TextFormat::underline);
    if (format.fontStrikeOut())
        active.insert(TextFormat::strike);
    return active;
}

void ItemTextEditor::toggle(TextFormat format)
{
    // The format is changed first, so a callback that reads activeFormats sees the new state.
    applyFormat(format);
    call(onFormatChange_);
}

void ItemTextEditor::applyFormat(TextFormat format)
{
    switch (format) {
    case TextFormat::bold:
        toggleTrait(Trait::bold);
        break;
    case TextFormat::italic:
        toggleTrait(Trait::italic);
        break;
    case TextFormat::underline:
        toggleDecoration(Decoration::underline);
        break;
    case TextFormat::strike:
        toggleDecoration(Decoration::strikethrough);
        break;
    }
}

void ItemTextEditor::toggleTrait(Trait trait)
{
    const QTextCharFormat current = currentFormat();
    if (!namesFont(current))
        return;
    const bool bold = trait == Trait::bold;
    // Decided once for the whole range: with a regular "a" followed by a bold "b" selected, the
    // first toggle makes both bold and the second makes both regular.
    const bool add = !(bold ? isBold(current) : current.fontItalic());
    const auto change = [bold, add](QTextCharFormat& format) { convertTrait(format, bold, add); };

    QTextCursor cursor = text_->textCursor();
    if (cursor.hasSelection()) {
        reformat(*text_->document(), cursor.selectionStart(), cursor.selectionEnd(), change);
        return;
    }
    QTextCharFormat typing = current;
    change(typing);
    cursor.setCharFormat(typing);
    // textCursor() returned a copy, so the typing format takes effect only once the cursor is
    // handed back. With no selection the document's text is untouched.
    text_->setTextCursor(cursor);
}

// Unlike toggleTrait this needs no named font, because a line under or through the text does not
// depend on a face.
void ItemTextEditor::toggleDecoration(Decoration decoration)
{
    const bool underline = decoration == Decoration::underline;
    const QTextCharFormat current = currentFormat();
    const bool add = !(underline ? isUnderlined(current) : current.fontStrikeOut());
    const auto change = [underline, add](QTextCharFormat& format) {
        if (underline)
            setUnderline(format, add);
        else
            setStrikethrough(format, add);
    };

    QTextCursor cursor = text_->textCursor();
    if (cursor.hasSelection()) {
        reformat(*text_->document(), cursor.selectionStart(), cursor.selectionEnd(), change);
        return;
    }
    QTextCharFormat typing = current;
    change(typing);
    cursor.setCharFormat(typing);
    text_->setTextCursor(cursor);
}

} // namespace zuvo
