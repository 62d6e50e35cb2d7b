// Reading the HTML subset of item text into styled runs. The scan is linear in
// the input: tag ends are searched at most once per stretch of text, and
// closing tags find their opening tag through a per-name index. A reader with
// a limit stops soon after it, having looked at about what it kept.
#include "core/Model/RichText/RichText+Whitespace.h"
#include "core/Model/RichText/RichText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace zuvo {

namespace {

// The inline tags that save and restore the current style.
enum class InlineTag { strong, b, em, i, u, s, strike, a, span, count };

// What a tag the reader knows does: break a line, end a paragraph, open or
// close a list or a list item, or save and restore the style.
enum class TagRole { lineBreak, paragraph, list, listItem, inlineStyle };

struct KnownTag {
    QLatin1StringView name;
    TagRole role;
    InlineTag tag = InlineTag::count;
};

// The tag of a lower-cased name, compared in place: a text of many short
// styled runs is mostly tags.
std::optional<KnownTag> knownTag(QStringView name)
{
    static constexpr std::array<KnownTag, 15> tags{{
        {QLatin1StringView("br"), TagRole::lineBreak},
        {QLatin1StringView("p"), TagRole::paragraph},
        {QLatin1StringView("div"), TagRole::paragraph},
        {QLatin1StringView("ul"), TagRole::list},
        {QLatin1StringView("ol"), TagRole::list},
        {QLatin1StringView("li"), TagRole::listItem},
        {QLatin1StringView("strong"), TagRole::inlineStyle, InlineTag::strong},
        {QLatin1StringView("b"), TagRole::inlineStyle, InlineTag::b},
        {QLatin1StringView("em"), TagRole::inlineStyle, InlineTag::em},
        {QLatin1StringView("i"), TagRole::inlineStyle, InlineTag::i},
        {QLatin1StringView("u"), TagRole::inlineStyle, InlineTag::u},
        {QLatin1StringView("s"), TagRole::inlineStyle, InlineTag::s},
        {QLatin1StringView("strike"), TagRole::inlineStyle, InlineTag::strike},
        {QLatin1StringView("a"), TagRole::inlineStyle, InlineTag::a},
        {QLatin1StringView("span"), TagRole::inlineStyle, InlineTag::span},
    }};
    const auto matches = [&](QLatin1StringView known) {
        if (known.size() != name.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i].unicode() != char16_t(known[i].unicode()))
                return false;
        }
        return true;
    };
    // Every known name is a lower-case ASCII letter and at most five more:
    // other names are compared with none of them.
    if (name.isEmpty() || name.size() > 6 || name[0].unicode() < u'a' || name[0].unicode() > u'z')
        return std::nullopt;
    for (const KnownTag& known : tags) {
        if (known.name[0].unicode() == name[0].unicode() && matches(known.name))
            return known;
    }
    return std::nullopt;
}

// The tag name: the first non-empty piece before a space or "/", lower-cased.
// A short name of ASCII characters (every name the reader knows) is
// lower-cased in place, without making a string: a text of many short styled
// runs is mostly tags.
class TagName {
public:
    explicit TagName(QStringView text)
    {
        qsizetype begin = 0;
        while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'/'))
            ++begin;
        qsizetype end = begin;
        while (end < text.size() && text[end] != u' ' && text[end] != u'/')
            ++end;
        const QStringView raw = text.sliced(begin, end - begin);
        const bool ascii = std::all_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii && raw.size() <= qsizetype(buffer_.size())) {
            for (qsizetype i = 0; i < raw.size(); ++i) {
                const char16_t c = raw[i].unicode();
                buffer_[std::size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            }
            name_ = QStringView(buffer_.data(), raw.size());
        } else {
            lowered_ = raw.toString().toLower();
            name_ = lowered_;
        }
    }
    TagName(const TagName&) = delete; // the name may point into the object
    TagName& operator=(const TagName&) = delete;

    QStringView view() const { return name_; }

private:
    std::array<char16_t, 16> buffer_{};
    QString lowered_;
    QStringView name_;
};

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

// Grapheme boundaries of a text, found in a window from its start that grows
// as the reader moves on, so that a reader that stops early has looked at
// about what it read. A boundary inside the window is the whole text's (it
// depends only on what comes before it and the character after it); the
// window's own end is not one until the window reaches the text's end.
class GraphemeWindow {
public:
    GraphemeWindow(const QString& text, qsizetype window) : text_(text) { grow(std::max<qsizetype>(window, 1)); }

    qsizetype size() const { return window_; }
    // Where the stretch from the text's start in which every code unit is a
    // character of its own ends, as far as the window reaches (0 if none).
    qsizetype simpleEnd() const { return simple_ ? window_ : 0; }

    bool isAtBoundary(qsizetype index)
    {
        cover(index);
        if (simple_)
            return true;
        finder_.setPosition(index);
        return finder_.isAtBoundary();
    }

    // The boundary after `index` (the text's end at the latest).
    qsizetype nextBoundary(qsizetype index)
    {
        cover(index + 1);
        for (;;) {
            if (simple_)
                return std::min(index + 1, text_.size());
            finder_.setPosition(index);
            const qsizetype next = finder_.toNextBoundary();
            if (next < 0 || next <= index)
                return text_.size();
            if (next < window_ || window_ == text_.size())
                return next;
            grow(window_ * 2);
        }
    }

private:
    // A window whose boundaries up to `index` are the text's.
    void cover(qsizetype index)
    {
        while (index >= window_ && window_ < text_.size())
            grow(window_ * 2);
    }

    void grow(qsizetype window)
    {
        const qsizetype from = window_;
        window_ = std::min(window, text_.size());
        // Below U+0300 no code unit extends or prepends to a neighbour, so every
        // "<", ">" and "&" is a character of its own and the (costly) grapheme
        // scan can be skipped; most board text takes this path.
        if (simple_)
            simple_ = std::all_of(text_.begin() + from, text_.begin() + window_,
                                  [](QChar c) { return c.unicode() < 0x300; });
        if (!simple_)
            finder_ = QTextBoundaryFinder(QTextBoundaryFinder::Grapheme,
                                          window_ == text_.size() ? text_ : text_.first(window_));
    }

    const QString& text_;
    qsizetype window_ = 0;
    bool simple_ = true;
    QTextBoundaryFinder finder_;
};

std::atomic<std::uint64_t> readCount{0};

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

    explicit Parser(qsizetype characterLimit = std::numeric_limits<qsizetype>::max()) : limit(characterLimit) {}

    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    TextRun current;
    std::vector<OpenList> lists;
    // For each inline tag, the stack positions where it is open, innermost last.
    std::array<std::vector<std::size_t>, static_cast<std::size_t>(InlineTag::count)> openAt;
    // Characters kept at most; once they are, the reader reads on only until
    // it meets one more character that is not white space.
    qsizetype limit;
    qsizetype kept = 0;
    bool seenText = false; // white space before the first other character is not kept
    bool continues = false;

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
    if (continues)
        return; // a character was left out: nothing after it is kept
    if (!seenText) {
        // Dropped here as the trimming at the end would, so that a text that
        // starts with a million spaces keeps none of them.
        text = text.sliced(richtext::leadingLength(text, richtext::isWhitespace));
        seenText = !text.isEmpty();
    }
    if (text.isEmpty())
        return;
    qsizetype take = std::min(text.size(), limit - kept);
    if (take < text.size() && take > 0 && text[take - 1].isHighSurrogate())
        --take; // a character is not cut in two
    if (take < text.size() && richtext::leadingLength(text.sliced(take), richtext::isWhitespace) < text.size() - take)
        continues = true;
    if (take <= 0)
        return;
    kept += take;
    text = text.first(take);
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
    // A reader with a limit looks at a window of the text about as long as
    // what it keeps (markup included), grown when it reads past it.
    const bool bounded = limit < size;
    GraphemeWindow graphemes(html, bounded ? std::min(size, 4 * limit + 1024) : size);
    qsizetype furthest = 0;
    // The first ">" standing as a character of its own at or after `from`; the
    // last answer is kept, since scanning only moves forward.
    qsizetype searchedFrom = -1;
    qsizetype foundAt = -1;
    auto tagEnd = [&](qsizetype from) -> qsizetype {
        if (searchedFrom >= 0 && from >= searchedFrom && (foundAt < 0 || foundAt >= from))
            return foundAt;
        searchedFrom = from;
        foundAt = -1;
        // Every ">" where each code unit is a character stands alone.
        qsizetype q = from;
        const qsizetype simple = graphemes.simpleEnd() - 1;
        while (q < simple && source[q] != u'>')
            ++q;
        for (; q < size; ++q) {
            if (source[q] == u'>' && graphemes.isAtBoundary(q) && graphemes.isAtBoundary(q + 1)) {
                foundAt = q;
                break;
            }
        }
        furthest = std::max(furthest, q);
        return foundAt;
    };

    qsizetype pending = 0; // start of ordinary text not yet appended
    qsizetype pos = 0;
    while (pos < size && !continues) {
        // Where each code unit is a character, the ordinary text up to the
        // next "<" or "&" (or the next hand-over) is passed at once.
        qsizetype plainEnd = std::min(graphemes.simpleEnd() - 1, size);
        if (bounded)
            plainEnd = std::min(plainEnd, pending + 4096);
        if (pos < plainEnd && source[pos] != u'<' && source[pos] != u'&') {
            while (pos < plainEnd && source[pos] != u'<' && source[pos] != u'&')
                ++pos;
            if (bounded && pos - pending >= 4096) {
                appendText(source.sliced(pending, pos - pending));
                pending = pos;
            }
            continue;
        }
        const qsizetype next = graphemes.nextBoundary(pos);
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
        // A long stretch of text is handed over before the window moves far
        // past the limit.
        if (bounded && pos - pending >= 4096) {
            appendText(source.sliced(pending, pos - pending));
            pending = pos;
        }
    }
    if (!continues)
        appendText(source.sliced(pending, size - pending));
    furthest = std::max({furthest, pos, graphemes.size()});
    readCount.fetch_add(std::uint64_t(std::min(furthest, size)), std::memory_order_relaxed);
}

void RichText::Parser::handleTag(QStringView tagText)
{
    QStringView text = richtext::trimInlineSpace(tagText);
    const bool closing = text.startsWith(u'/');
    if (closing)
        text = text.sliced(1);
    const TagName tagName(text);
    const QStringView name = tagName.view();
    const QStringView lineFeed = u"\n";

    const std::optional<KnownTag> known = knownTag(name);
    if (!known)
        return;
    switch (known->role) {
    case TagRole::lineBreak:
        if (!closing)
            appendText(lineFeed);
        return;
    case TagRole::paragraph:
        if (closing)
            appendText(lineFeed);
        return;
    case TagRole::list:
        if (!closing)
            lists.push_back({name == QLatin1StringView("ol"), 0});
        else if (!lists.empty())
            lists.pop_back();
        return;
    case TagRole::listItem:
        appendText(closing ? lineFeed : listItemMarker(text));
        return;
    case TagRole::inlineStyle:
        break;
    }
    if (closing) {
        restore(known->tag);
        return;
    }
    save(known->tag);
    switch (known->tag) {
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
    if (continues)
        return; // what follows is more text, so nothing kept is trailing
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

RichText::Prefix RichText::leadingRuns(const QString& html, qsizetype characterLimit)
{
    Parser parser(std::max<qsizetype>(characterLimit, 0));
    parser.feed(html);
    parser.finish();
    return {std::move(parser.runs), parser.continues};
}

std::uint64_t RichText::charactersRead() { return readCount.load(std::memory_order_relaxed); }

QString RichText::plainText(const QString& html)
{
    QString text;
    for (const TextRun& run : runs(html))
        text += run.text;
    return text;
}

} // namespace zuvo
