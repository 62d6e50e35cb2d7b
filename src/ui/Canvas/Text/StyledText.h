#pragma once
// The canvas's styled string: the characters of an item's text with one
// character format per stretch (font at its drawing size, colour, underline,
// strikethrough, background), plus the paragraph settings shared by the whole
// string. It is what the canvas measures and draws, and what the in-place
// editor turns into a QTextDocument.
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

class QTextDocument;

namespace zuvo {

struct StyledText {
    QString text;
    // In text order, not overlapping; every character lies in one range.
    QList<QTextLayout::FormatRange> formats;
    Qt::Alignment alignment = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    // Lines break at word boundaries, and inside a word only when the word
    // alone is wider than the line.
    bool wordWrap = true;

    bool isEmpty() const { return text.isEmpty(); }

    // The format of the character at `position` (an empty format outside the text).
    QTextCharFormat formatAt(qsizetype position) const;

    // The characters [start, start + length) with their formats, positions
    // counted from the new start; same paragraph settings.
    StyledText mid(qsizetype start, qsizetype length) const;

    // Appends another string's characters and formats (its paragraph
    // settings are not taken), or characters in one format.
    void append(const StyledText& other);
    void append(const QString& characters, const QTextCharFormat& format);

    bool operator==(const StyledText& other) const;
};

// Replaces the document's content with the styled string: one block per line
// feed, each with the string's alignment, every character with its format,
// the string's wrapping as the document's text option. The document measures
// in the canvas's text points (see `textMetricsDevice`), so the editor shows
// the text at the same size and with the same line breaks as the canvas.
void fillTextDocument(QTextDocument& document, const StyledText& text);

} // namespace zuvo
