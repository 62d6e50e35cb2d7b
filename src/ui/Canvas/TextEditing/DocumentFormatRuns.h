#pragma once
// Reads a rich-text document as the editor's attributed text: its characters
// in stretches of one character format, each paragraph break counted as one
// line feed in the format that the break itself carries (the format of the
// following block). The text of the runs joined is the document's raw text
// with line feeds between its blocks.
#include <QString>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

namespace zuvo {

struct FormatRun {
    int start = 0; // document position of the first character
    QString text;
    QTextCharFormat format;
};

// The maximal stretches of equal format within [from, to) (to < 0: the end
// of the document), in order. Empty when the range holds no character.
std::vector<FormatRun> documentFormatRuns(const QTextDocument& document, int from = 0, int to = -1);

// The format of the character at `position` (a paragraph break's own format
// at a break); the block's format at the end of the text.
QTextCharFormat documentCharFormatAt(const QTextDocument& document, int position);

// The number of characters of the document's text (without the final,
// implicit paragraph end).
int documentTextLength(const QTextDocument& document);

} // namespace zuvo
