// Writing styled runs as the HTML subset that the reader understands.
#include "core/Model/RichText/RichText.h"

#include <QStringList>

namespace zuvo {

namespace {

QString escapedText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

QString escapedAttribute(const QString& text)
{
    QString escaped = escapedText(text);
    escaped.replace(u'"', QStringLiteral("&quot;"));
    return escaped;
}

QString wrapped(const QString& inner, const char16_t* tag)
{
    const QStringView name(tag);
    return u'<' + name.toString() + u'>' + inner + QStringLiteral("</") + name.toString() + u'>';
}

// The length of a leading "<digits>. " list number, or 0 when there is none.
qsizetype numberMarkerLength(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t codePoint = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (!QChar::isNumber(codePoint))
            break;
        i += width;
    }
    if (i == 0 || !QStringView(text).sliced(i).startsWith(u". "))
        return 0;
    return i + 2;
}

} // namespace

std::vector<std::vector<TextRun>> RichText::paragraphs(const std::vector<TextRun>& runs)
{
    std::vector<std::vector<TextRun>> paragraphs(1);
    for (const TextRun& run : runs) {
        const QStringView text(run.text);
        qsizetype start = 0;
        while (true) {
            const qsizetype lineFeed = text.indexOf(u'\n', start);
            const qsizetype end = lineFeed < 0 ? text.size() : lineFeed;
            if (end > start) {
                TextRun piece = run;
                piece.text = text.sliced(start, end - start).toString();
                paragraphs.back().push_back(std::move(piece));
            }
            if (lineFeed < 0)
                break;
            paragraphs.emplace_back();
            start = lineFeed + 1;
        }
    }
    return paragraphs;
}

RichText::ListParagraph RichText::listKind(const std::vector<TextRun>& paragraph)
{
    ListParagraph result{std::nullopt, paragraph};
    if (paragraph.empty())
        return result;
    QString& first = result.runs.front().text;
    if (first.startsWith(QStringLiteral("• "))) {
        result.kind = QStringLiteral("ul");
        first.remove(0, 2);
    } else if (const qsizetype marker = numberMarkerLength(first); marker > 0) {
        result.kind = QStringLiteral("ol");
        first.remove(0, marker);
    } else {
        return result;
    }
    if (first.isEmpty())
        result.runs.erase(result.runs.begin());
    return result;
}

QString RichText::runHTML(const TextRun& run)
{
    QString html = escapedText(run.text);
    QStringList declarations;
    if (run.color)
        declarations << QStringLiteral("color: ") + cssColor(*run.color);
    if (run.background)
        declarations << QStringLiteral("background-color: ") + cssColor(*run.background);
    if (!declarations.isEmpty())
        html = QStringLiteral("<span style=\"") + declarations.join(QStringLiteral("; ")) + QStringLiteral("\">")
            + html + QStringLiteral("</span>");
    if (run.strikethrough)
        html = wrapped(html, u"s");
    if (run.underline && !run.link)
        html = wrapped(html, u"u");
    if (run.italic)
        html = wrapped(html, u"em");
    if (run.bold)
        html = wrapped(html, u"strong");
    if (run.link)
        html = QStringLiteral("<a href=\"") + escapedAttribute(*run.link) + QStringLiteral("\">") + html
            + QStringLiteral("</a>");
    return html;
}

QString RichText::html(const std::vector<TextRun>& runs)
{
    QString html;
    std::optional<QString> openList;
    for (const auto& paragraph : paragraphs(runs)) {
        const ListParagraph item = listKind(paragraph);
        if (item.kind != openList) {
            if (openList)
                html += QStringLiteral("</") + *openList + u'>';
            if (item.kind)
                html += u'<' + *item.kind + u'>';
            openList = item.kind;
        }
        QString inner;
        for (const TextRun& run : item.runs)
            inner += runHTML(run);
        if (item.kind == u"ul")
            html += QStringLiteral("<li>") + inner + QStringLiteral("</li>");
        else if (item.kind == u"ol")
            html += QStringLiteral("<li data-list=\"ordered\">") + inner + QStringLiteral("</li>");
        else
            html += QStringLiteral("<p>") + inner + QStringLiteral("</p>");
    }
    if (openList)
        html += QStringLiteral("</") + *openList + u'>';
    return html;
}

} // namespace zuvo
