// Reading the HTML subset of item text into styled runs. The scan is linear in
// the input: tag ends are searched at most once per stretch of text, and
// closing tags find their opening tag through a per-name index.
#include "core/Model/RichText/RichText+Whitespace.h"
#include "core/Model/RichText/RichText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zuvo {

namespace {

// The inline tags that save and restore the current style.
enum class InlineTag { strong, b, em, i, u, s, strike, a, span, count };

std::optional<InlineTag> inlineTag(const QString& name)
{
    static constexpr std::array<QStringView, static_cast<std::size_t>(InlineTag::count)> names{
        u"strong", u"b", u"em", u"i", u"u", u"s", u"strike", u"a", u"span"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (name == names[k])
            return static_cast<InlineTag>(k);
    }
    return std::nullopt;
}

// The tag name: the first non-empty piece before a space or "/", lower-cased.
QString tagName(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'/'))
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && text[end] != u' ' && text[end] != u'/')
        ++end;
    return text.sliced(begin, end - begin).toString().toLower();
}

// The value of name="..." in the tag text, when its closing quote is there.
std::optional<QStringView> attributeValue(QStringView tag, QStringView name)
{
    const QString pattern = name.toString() + QStringLiteral("=\"");
    const qsizetype at = tag.indexOf(pattern);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + pattern.size();
    const qsizetype end = tag.indexOf(u'"', start);
    if (end < 0)
        return std::nullopt;
    return tag.sliced(start, end - start);
}

// Empty, or white space alone (characters whose first code point is white space).
bool isBlank(const QString& text) { return richtext::leadingLength(text, richtext::isWhitespace) == text.size(); }

} // namespace

struct RichText::Parser {
    struct OpenTag {
        InlineTag tag;
        TextRun saved; // the style current before the tag opened
    };
    struct OpenList {
        bool ordered;
        std::int64_t count;
    };

    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    TextRun current;
    std::vector<OpenList> lists;
    // For each inline tag, the stack positions where it is open, innermost last.
    std::array<std::vector<std::size_t>, static_cast<std::size_t>(InlineTag::count)> openAt;

    void feed(const QString& html);
    void finish();

private:
    void appendText(QStringView text);
    void handleTag(QStringView tagText);
    QString listItemMarker(QStringView tag);
    void applyStyleAttribute(QStringView value);
    void save(InlineTag tag);
    void restore(InlineTag tag);
};

void RichText::Parser::appendText(QStringView text)
{
    if (text.isEmpty())
        return;
    if (!runs.empty() && runs.back().hasSameStyle(current)) {
        runs.back().text += text;
        return;
    }
    TextRun run = current;
    run.text = text.toString();
    runs.push_back(std::move(run));
}

void RichText::Parser::feed(const QString& html)
{
    const QStringView source(html);
    const qsizetype size = source.size();
    // Below U+0300 no code unit extends or prepends to a neighbour, so every
    // "<", ">" and "&" is a character of its own and the (costly) grapheme
    // scan can be skipped; most board text takes this path.
    const bool simple = std::all_of(source.begin(), source.end(), [](QChar c) { return c.unicode() < 0x300; });
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, simple ? QString() : html);
    auto boundaryAt = [&](qsizetype index) {
        if (simple)
            return true;
        graphemes.setPosition(index);
        return graphemes.isAtBoundary();
    };
    // The first ">" standing as a character of its own at or after `from`; the
    // last answer is kept, since scanning only moves forward.
    qsizetype searchedFrom = -1;
    qsizetype foundAt = -1;
    auto tagEnd = [&](qsizetype from) -> qsizetype {
        if (searchedFrom >= 0 && from >= searchedFrom && (foundAt < 0 || foundAt >= from))
            return foundAt;
        searchedFrom = from;
        foundAt = -1;
        for (qsizetype q = from; q < size; ++q) {
            if (source[q] == u'>' && boundaryAt(q) && boundaryAt(q + 1)) {
                foundAt = q;
                break;
            }
        }
        return foundAt;
    };

    qsizetype pending = 0; // start of ordinary text not yet appended
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype next = pos + 1;
        if (!simple) {
            graphemes.setPosition(pos);
            next = graphemes.toNextBoundary();
            if (next <= pos)
                next = size;
        }
        const bool single = next == pos + 1;
        if (single && source[pos] == u'<') {
            const qsizetype end = tagEnd(next);
            if (end >= 0) {
                appendText(source.sliced(pending, pos - pending));
                handleTag(source.sliced(next, end - next));
                pos = pending = end + 1;
                continue;
            }
        } else if (single && source[pos] == u'&') {
            if (auto entity = RichText::entityAt(source, pos)) {
                appendText(source.sliced(pending, pos - pending));
                appendText(entity->text);
                pos = pending = entity->end;
                continue;
            }
        }
        pos = next;
    }
    appendText(source.sliced(pending, size - pending));
}

void RichText::Parser::handleTag(QStringView tagText)
{
    QStringView text = richtext::trimInlineSpace(tagText);
    const bool closing = text.startsWith(u'/');
    if (closing)
        text = text.sliced(1);
    const QString name = tagName(text);
    const QString lineFeed = QStringLiteral("\n");

    if (name == u"br") {
        if (!closing)
            appendText(lineFeed);
    } else if (name == u"p" || name == u"div") {
        if (closing)
            appendText(lineFeed);
    } else if (name == u"ul" || name == u"ol") {
        if (!closing)
            lists.push_back({name == u"ol", 0});
        else if (!lists.empty())
            lists.pop_back();
    } else if (name == u"li") {
        appendText(closing ? lineFeed : listItemMarker(text));
    } else if (const auto tag = inlineTag(name)) {
        if (closing) {
            restore(*tag);
            return;
        }
        save(*tag);
        switch (*tag) {
        case InlineTag::strong:
        case InlineTag::b:
            current.bold = true;
            break;
        case InlineTag::em:
        case InlineTag::i:
            current.italic = true;
            break;
        case InlineTag::u:
            current.underline = true;
            break;
        case InlineTag::s:
        case InlineTag::strike:
            current.strikethrough = true;
            break;
        case InlineTag::a:
            current.underline = true;
            if (const auto href = attributeValue(text, u"href"))
                current.link = RichText::decodeAttributeEntities(*href);
            else
                current.link.reset();
            break;
        case InlineTag::span:
            if (const auto style = attributeValue(text, u"style"))
                applyStyleAttribute(*style);
            break;
        case InlineTag::count:
            break;
        }
    }
}

QString RichText::Parser::listItemMarker(QStringView tag)
{
    const QString bullet = QStringLiteral("• ");
    if (lists.empty())
        return bullet;
    OpenList& list = lists.back();
    ++list.count;
    bool numbered = list.ordered;
    if (const auto kind = attributeValue(tag, u"data-list"))
        numbered = *kind == u"ordered";
    return numbered ? QString::number(list.count) + QStringLiteral(". ") : bullet;
}

void RichText::Parser::applyStyleAttribute(QStringView value)
{
    for (const auto& declaration : RichText::cssDeclarations(value)) {
        if (declaration.name == u"color") {
            if (auto color = RichText::parseCSSColor(declaration.value))
                current.color = color;
        } else if (declaration.name == u"background-color") {
            current.background = RichText::parseCSSColor(declaration.value);
        }
    }
}

void RichText::Parser::save(InlineTag tag)
{
    openAt[static_cast<std::size_t>(tag)].push_back(stack.size());
    stack.push_back({tag, current});
}

void RichText::Parser::restore(InlineTag tag)
{
    auto& positions = openAt[static_cast<std::size_t>(tag)];
    if (positions.empty())
        return; // a stray closing tag
    const std::size_t position = positions.back();
    current = stack[position].saved;
    // Closing a tag also closes every tag opened inside it.
    while (stack.size() > position) {
        openAt[static_cast<std::size_t>(stack.back().tag)].pop_back();
        stack.pop_back();
    }
}

void RichText::Parser::finish()
{
    while (!runs.empty() && isBlank(runs.back().text))
        runs.pop_back();
    if (runs.empty())
        return;
    QString& last = runs.back().text;
    last.chop(richtext::trailingLength(last, richtext::isWhitespace));

    const auto first = std::find_if(runs.begin(), runs.end(), [](const TextRun& run) { return !isBlank(run.text); });
    runs.erase(runs.begin(), first);
    QString& text = runs.front().text;
    text.remove(0, richtext::leadingLength(text, richtext::isWhitespace));
}

std::vector<TextRun> RichText::runs(const QString& html)
{
    Parser parser;
    parser.feed(html);
    parser.finish();
    return std::move(parser.runs);
}

QString RichText::plainText(const QString& html)
{
    QString text;
    for (const TextRun& run : runs(html))
        text += run.text;
    return text;
}

} // namespace zuvo
