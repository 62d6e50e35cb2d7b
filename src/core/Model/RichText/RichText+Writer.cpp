// Writing styled runs as the HTML subset that the reader understands.
#include "core/Model/RichText/RichText.h"

#include "core/Model/RichText/RichText+Characters.h"

#include <QStringList>

namespace zuvo {

namespace {

// Turns text into markup the reader decodes back to the same characters. The ampersand goes first:
// done later, it would hit the ampersands of the other replacements, and "<" would end as
// "&amp;lt;".
QString escapedText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

// The reader ends an attribute value at the first double quote, so a quote inside the value has to
// become an entity too.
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

// Whether the character at `at` is exactly `expected` (no mark attached).
bool hasCharacterAt(QStringView text, qsizetype at, char16_t expected)
{
    // The bounds test comes first because callers pass positions that may lie past the end, such
    // as the one after a closing number.
    return at < text.size() && text[at] == expected && richtext::characterLength(text, at) == 1;
}

// The length of a leading "• " bullet, or 0 when there is none.
qsizetype bulletMarkerLength(QStringView text)
{
    return hasCharacterAt(text, 0, u'\u2022') && hasCharacterAt(text, 1, u' ') ? 2 : 0;
}

// The length of a leading list number ("12. ", "三. ", "Ⅻ. ") with its ". ",
// or 0 when there is none.
qsizetype numberMarkerLength(QStringView text)
{
    // Counted in code units, so the result can be cut off directly: "12. Milk" has 2 digits, "."
    // at 2 and a space at 3, which gives 4. "1.5" has no space after the point and gives 0.
    const qsizetype digits = richtext::leadingLength(text, richtext::isNumeric);
    if (digits == 0 || !hasCharacterAt(text, digits, u'.') || !hasCharacterAt(text, digits + 1, u' '))
        return 0;
    return digits + 2;
}

} // namespace

std::vector<std::vector<TextRun>> RichText::paragraphs(const std::vector<TextRun>& runs)
{
    // Starts with one paragraph so that back() is valid; each line feed adds another, so "a\n\nb"
    // gives three, the middle one empty.
    std::vector<std::vector<TextRun>> paragraphs(1);
    for (const TextRun& run : runs) {
        const QStringView text(run.text);
        qsizetype start = 0;
        while (true) {
            const qsizetype lineFeed = text.indexOf(u'\n', start);
            const qsizetype end = lineFeed < 0 ? text.size() : lineFeed;
            // Empty pieces are not stored, so every run in the result has text.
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

// Looks for a marker in the first run only. The number itself is dropped, as the reader counts
// list items anew.
RichText::ListParagraph RichText::listKind(const std::vector<TextRun>& paragraph)
{
    ListParagraph result{std::nullopt, paragraph};
    if (paragraph.empty())
        return result;
    QString& first = result.runs.front().text;
    if (const qsizetype bullet = bulletMarkerLength(first); bullet > 0) {
        result.kind = QStringLiteral("ul");
        first.remove(0, bullet);
    } else if (const qsizetype marker = numberMarkerLength(first); marker > 0) {
        result.kind = QStringLiteral("ol");
        first.remove(0, marker);
    } else {
        return result;
    }
    // The marker may have been a run of its own, as when the item's text is styled differently
    // from it.
    if (first.isEmpty())
        result.runs.erase(result.runs.begin());
    return result;
}

QString RichText::runHTML(const TextRun& run)
{
    // Escaped before any tag is added, or the tags themselves would be escaped. Each later step
    // wraps the previous result, so a link ends up outermost.
    QString html = escapedText(run.text);
    QStringList declarations;
    if (run.color)
        declarations << QStringLiteral("color: ") + cssColor(*run.color);
    if (run.background)
        declarations << QStringLiteral("background-color: ") + cssColor(*run.background);
    if (!declarations.isEmpty())
        html = QStringLiteral("<span style=\"") + declarations.join(QStringLiteral("; ")) + QStringLiteral("\">") + html
               + QStringLiteral("</span>");
    if (run.strikethrough)
        html = wrapped(html, u"s");
    // The reader underlines every link by itself, so a link needs no tag for it.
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
        // Neighbouring items of one kind share a list. A change closes the old list before opening
        // the new one: "• a\n• b\nc" gives one list of two items, then a paragraph.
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
        // The line feeds cut out by paragraphs() come back on reading, where each closing item or
        // paragraph tag adds one.
        if (item.kind == u"ul")
            html += QStringLiteral("<li>") + inner + QStringLiteral("</li>");
        else if (item.kind == u"ol")
            html += QStringLiteral("<li data-list=\"ordered\">") + inner + QStringLiteral("</li>");
        else
            html += QStringLiteral("<p>") + inner + QStringLiteral("</p>");
    }
    // A list that runs to the last paragraph meets no change of kind, so it is closed here.
    if (openList)
        html += QStringLiteral("</") + *openList + u'>';
    return html;
}

} // namespace zuvo
