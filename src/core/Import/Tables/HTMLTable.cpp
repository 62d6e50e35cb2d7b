/*
 * Reads the first table of an HTML text by plain string search, without building a tree.
 * parseHTMLTable cuts out the table, splits it into rows with htmlElementContents, and cellTexts
 * runs the same scanner over each row for its cells. An element ends at the first matching closing
 * tag, so the contents of nested elements of the same name are not paired up.
 */
#include "core/Import/Tables/HTMLTable.h"

#include "core/Model/RichText/RichText.h"

namespace zuvo {

namespace {

QStringList cellTexts(const QString& tag, const QString& row)
{
    QStringList texts;
    for (const QString& cell : htmlElementContents(tag, row))
        texts.append(RichText::plainText(cell).trimmed());
    return texts;
}

} // namespace

QStringList htmlElementContents(const QString& tag, const QString& html)
{
    const QString opening = u'<' + tag;
    const QString closing = QStringLiteral("</") + tag + u'>';
    QStringList contents;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = html.indexOf(opening, from);
        if (open < 0)
            break;
        const qsizetype afterName = open + opening.size();
        if (afterName >= html.size())
            break;
        if (html[afterName] != u'>' && html[afterName] != u' ') {
            // A longer tag name was hit, such as "thead" for "th". Resuming behind the match keeps
            // the scan moving forward.
            from = afterName;
            continue;
        }
        const qsizetype tagEnd = html.indexOf(u'>', afterName);
        if (tagEnd < 0)
            break;
        const qsizetype contentStart = tagEnd + 1;
        const qsizetype close = html.indexOf(closing, contentStart);
        if (close < 0)
            break;
        contents.append(html.mid(contentStart, close - contentStart));
        // The next search starts behind the closing tag, so the contents just taken are not
        // searched again for the same tag.
        from = close + closing.size();
    }
    return contents;
}

std::optional<Table> parseHTMLTable(const QString& html)
{
    const qsizetype start = html.indexOf(QStringLiteral("<table"));
    if (start < 0)
        return std::nullopt;
    const QString closing = QStringLiteral("</table>");
    const qsizetype end = html.indexOf(closing, start);
    if (end < 0)
        return std::nullopt;
    const QString tableText = html.mid(start, end + closing.size() - start);

    Table table;
    bool headerTaken = false;
    for (const QString& row : htmlElementContents(QStringLiteral("tr"), tableText)) {
        // Rows without cells do not use up the chance of a header, but the first data row does.
        if (!headerTaken && table.rows.empty()) {
            QStringList header = cellTexts(QStringLiteral("th"), row);
            if (!header.isEmpty()) {
                table.header = std::move(header);
                headerTaken = true;
                // The header row is done here: if it mixes "th" and "td" cells, its "td" cells are
                // not read.
                continue;
            }
        }
        QStringList cells = cellTexts(QStringLiteral("td"), row);
        if (!cells.isEmpty())
            table.rows.push_back(std::move(cells));
    }
    if (table.header.isEmpty() && table.rows.empty())
        return std::nullopt;
    return table;
}

} // namespace zuvo
