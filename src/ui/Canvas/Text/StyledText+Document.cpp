#include "ui/Canvas/Text/StyledText.h"

#include "ui/Canvas/Text/TextMeasurement.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace zuvo {

void fillTextDocument(QTextDocument& document, const StyledText& text)
{
    // The layout's device sets the resolution fonts are measured at: text
    // points, as on the canvas. (The device lives for the whole process.)
    document.clear();
    document.documentLayout()->setPaintDevice(textMetricsDevice());
    if (!text.formats.isEmpty())
        document.setDefaultFont(text.formats.first().format.font());

    QTextOption option = document.defaultTextOption();
    option.setAlignment(text.alignment);
    option.setWrapMode(text.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document.setDefaultTextOption(option);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextBlockFormat block;
    block.setAlignment(text.alignment);
    cursor.setBlockFormat(block);
    // One block per line break (a CR LF pair breaks once), so that every
    // block carries the alignment; the break characters themselves are not
    // kept as text.
    const auto isBreak = [](char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; };
    for (const QTextLayout::FormatRange& range : text.formats) {
        qsizetype pos = range.start;
        const qsizetype end = range.start + range.length;
        while (pos < end) {
            qsizetype brk = pos;
            while (brk < end && !isBreak(text.text[brk].unicode()))
                ++brk;
            if (brk > pos)
                cursor.insertText(text.text.mid(pos, brk - pos), range.format);
            if (brk < end) {
                const bool secondOfPair = text.text[brk] == u'\n' && brk > 0 && text.text[brk - 1] == u'\r';
                if (!secondOfPair)
                    cursor.insertBlock(block, range.format);
            }
            pos = brk + 1;
        }
    }
    cursor.endEditBlock();
}

} // namespace zuvo
