/*
 * Carries text runs into the editor's document and back. Loading has the runs formatted as for
 * drawing, cuts the result at run boundaries, adds to each piece what the drawn format may lack,
 * and fills the document; reading back turns each stretch of equal format into runs again. Exact
 * colours travel along as extra format properties that hold only while the drawn colour is
 * unchanged. Overlong text can be divided beforehand into a shown part and a tail.
 */
#include "ui/Canvas/TextEditing/EditorText.h"

#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/TextEditing/DocumentFormatRuns.h"
#include "ui/Canvas/TextEditing/RichTextRuns.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariantList>

#include <algorithm>

namespace zuvo {

namespace {

// What a run asks for that its drawn format may not show.
void addRunExtras(QTextCharFormat& format, const TextRun& run, const ResolvedStyle& style)
{
    // Weights above Medium count as bold already and are kept, so a semi-bold face is not pushed
    // up to Bold.
    if ((run.bold || style.bold) && format.fontWeight() <= QFont::Medium)
        format.setFontWeight(QFont::Bold);
    if ((run.italic || style.italic) && !format.fontItalic())
        format.setFontItalic(true);
    if (run.link) {
        format.setAnchor(true);
        format.setAnchorHref(*run.link);
    }
    if (run.color)
        setExactColor(format, exactForegroundProperty, *run.color, format.foreground().color());
    if (run.background)
        setExactColor(format, exactBackgroundProperty, *run.background, format.background().color());
}

} // namespace

// Stores the colour's four components as doubles, next to the drawn colour they stand behind,
// which lets `exactColor` tell whether the pair still belongs together.
void setExactColor(QTextCharFormat& format, int property, const RGBA& color, const QColor& drawn)
{
    format.setProperty(property, QVariantList{color.red, color.green, color.blue, color.alpha, drawn.toRgb()});
}

// Gives nothing when the property is missing or the drawn colour has changed since it was stored,
// so a recoloured piece does not get its old value back. QColor equality also compares the colour
// spec, and the stored one is RGB, so `drawn` has to be RGB to match.
std::optional<RGBA> exactColor(const QTextCharFormat& format, int property, const QColor& drawn)
{
    const QVariant value = format.property(property);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList parts = value.toList();
    if (parts.size() != 5 || parts[4].value<QColor>() != drawn)
        return std::nullopt;
    return RGBA{parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
}

StyledText editorStyledText(const std::vector<TextRun>& runs, const ResolvedStyle& style, double fontSize)
{
    QString text;
    for (const TextRun& run : runs)
        text += run.text;
    StyledText drawn = attributedText(text, runs, false, style, fontSize);

    // Each drawn range lies within the runs it was made from; cut it at run
    // boundaries and add what each run asks for.
    StyledText out;
    out.text = drawn.text;
    out.alignment = drawn.alignment;
    out.wordWrap = drawn.wordWrap;
    qsizetype runStart = 0;
    std::size_t index = 0;
    // `runStart` and `index` only move forward across ranges, which relies on the ranges coming in
    // ascending order. With runs "ab" and "cde" under one range of 5 characters, the pieces are
    // [0, 2) and [2, 5).
    for (const QTextLayout::FormatRange& range : drawn.formats) {
        qsizetype pos = range.start;
        const qsizetype end = range.start + range.length;
        while (pos < end) {
            // A loop rather than a single step, so that empty runs are passed over too.
            while (index < runs.size() && runStart + runs[index].text.size() <= pos) {
                runStart += runs[index].text.size();
                ++index;
            }
            QTextLayout::FormatRange piece = range;
            piece.start = int(pos);
            // Characters beyond the last run's text keep their drawn format, with no extras to
            // add.
            if (index >= runs.size()) {
                piece.length = int(end - pos);
                out.formats.append(piece);
                break;
            }
            const qsizetype pieceEnd = std::min(end, runStart + runs[index].text.size());
            piece.length = int(pieceEnd - pos);
            addRunExtras(piece.format, runs[index], style);
            out.formats.append(piece);
            pos = pieceEnd;
        }
    }
    return out;
}

QTextCharFormat editorTypingFormat(const ResolvedStyle& style, double fontSize)
{
    return attributedText(QStringLiteral(" "), {}, false, style, fontSize).formatAt(0);
}

namespace {

bool breaksWords(QChar c) { return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029); }

} // namespace

// Shows text up to the character that reaches either limit, the total or the unbroken word, and
// puts the rest in the tail; shown and tail joined give the input again. With a total limit of 10
// and runs of 6 and 8 characters, the second run is cut after 4, leaving 4 for the tail.
EditableRuns splitEditableRuns(const std::vector<TextRun>& runs)
{
    EditableRuns split;
    qsizetype total = 0;
    qsizetype unbroken = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const QString& text = runs[r].text;
        qsizetype cut = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Carried over from run to run, so a long word counts in full even when its formats
            // change midway.
            unbroken = breaksWords(text[i]) ? 0 : unbroken + 1;
            if (total + i + 1 >= editorCharacters || unbroken >= editorWordCharacters) {
                cut = i + 1;
                break;
            }
        }
        if (cut < 0) {
            split.shown.push_back(runs[r]);
            total += text.size();
            continue;
        }
        if (cut < text.size() && text[cut].isLowSurrogate())
            ++cut; // a character is not cut in two
        TextRun head = runs[r];
        head.text = text.left(cut);
        split.shown.push_back(std::move(head));
        if (cut < text.size()) {
            TextRun rest = runs[r];
            rest.text = text.mid(cut);
            split.tail.push_back(std::move(rest));
        }
        // When the cut falls at the run's very end, no remainder was added and the tail starts
        // with the next run, or stays empty if there is none.
        split.tail.insert(split.tail.end(), runs.begin() + std::ptrdiff_t(r) + 1, runs.end());
        break;
    }
    return split;
}

void loadEditorDocument(QTextDocument& document, const std::vector<TextRun>& runs, const ResolvedStyle& style,
                        double fontSize)
{
    // Loading is no edit the user could undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const StyledText text = editorStyledText(runs, style, fontSize);
    fillTextDocument(document, text);
    document.setDocumentMargin(0); // the editor insets the text itself
    if (text.isEmpty()) {
        // An empty item types in its base style, also after the caret moves.
        const QTextCharFormat typing = editorTypingFormat(style, fontSize);
        QTextCursor cursor(&document);
        // An empty block has no fragment to hold a format, so the typing format is set on the
        // block itself and its font made the document's default.
        cursor.setBlockCharFormat(typing);
        document.setDefaultFont(typing.font());
    }
    document.setUndoRedoEnabled(undo);
    // Filling the document marks it as modified, so this comes after all the changes.
    document.setModified(false);
}

std::vector<TextRun> documentTextRuns(const QTextDocument& document, const ResolvedStyle& style)
{
    std::vector<TextRun> runs;
    for (const FormatRun& run : documentFormatRuns(document))
        richTextRuns(run.format, run.text, style, runs);
    return runs;
}

} // namespace zuvo
