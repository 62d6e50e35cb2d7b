// A title, a table cell or a card shows a line or a few: what is laid out
// and elided of its text is bounded by those lines, and shows the same as
// the whole text would.
#include "ui/Style/ShownTextPrefix.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

QString repeated(const char* piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QLatin1String(piece);
    text.truncate(length);
    return text;
}

// The lines of `text` at `width`, the last elided, as the overviews show them.
QStringList shownLines(const QString& text, const QFont& font, int width, int lines)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    while (shown.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        shown << (shown.size() == lines - 1 ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width)
                                            : text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return shown;
}

} // namespace

TEST(ShownTextPrefix, LongTextsAreCutToWhatTheirLinesShowAndShowTheSame)
{
    const QString texts[] = {repeated("abcdefghijklmnopqrstuvwxyz", 300000),
                             repeated("plan the launch review with the team ", 1000000), repeated("i", 50000),
                             QStringLiteral("A short title")};
    const QFont font;
    const QFontMetrics metrics(font);
    struct Road {
        const char* name;
        int width;
        int lines;
    };
    const Road roads[] = {{"a title", 240, 1}, {"a table cell", 400, 2}, {"a card", 180, 6}};
    for (const QString& text : texts) {
        for (const Road& road : roads) {
            const QString prefix = shownTextPrefix(text, metrics, road.width, road.lines);
            EXPECT_TRUE(text.startsWith(prefix)) << road.name;
            // Characters of the narrowest glyphs the lines hold, and one line more.
            const double perLine = road.width / (metrics.height() / 6.0) + 2;
            EXPECT_LE(double(prefix.size()), perLine * (road.lines + 1) + 64) << road.name;
            if (text.size() < 20000) // the whole text can be laid out here for comparison
                EXPECT_EQ(shownLines(prefix, font, road.width, road.lines),
                          shownLines(text, font, road.width, road.lines))
                    << road.name << " " << text.left(10).toStdString();
            else
                EXPECT_EQ(metrics.elidedText(prefix, Qt::ElideRight, road.width),
                          metrics.elidedText(text, Qt::ElideRight, road.width))
                    << road.name << " " << text.left(10).toStdString();
        }
    }
}
