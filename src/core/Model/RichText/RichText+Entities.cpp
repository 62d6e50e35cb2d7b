// Character entities of item text and of attribute values.
#include "core/Model/RichText/RichText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>

namespace zuvo {

namespace {

// The name between "&" and ";" has at most this many characters.
constexpr qsizetype maxEntityName = 10;

// Whether the character at `index` ends a user-perceived character, that is,
// nothing that follows (a combining mark, a joiner) attaches to it.
bool endsCluster(QStringView text, qsizetype index)
{
    if (index + 1 >= text.size())
        return true;
    // Nothing below U+0300 attaches to the character before it.
    if (text[index + 1].unicode() < 0x300 && text[index].unicode() != u'\r')
        return true;
    // Whether a boundary follows depends only on this character and the next
    // code point, so a window of three code units decides it.
    const QString window = text.sliced(index, std::min<qsizetype>(3, text.size() - index)).toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window);
    graphemes.setPosition(1);
    return graphemes.isAtBoundary();
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = 10 + (u - u'a');
    else if (u >= u'A' && u <= u'F')
        value = 10 + (u - u'A');
    return value < base ? value : -1;
}

std::optional<QString> decodeNumeric(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) // must read as an unsigned 32-bit number
            return std::nullopt;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value >= 0x110000)
        return std::nullopt;
    // QString::fromUcs4 would take U+FEFF for a byte order mark and drop it.
    return QStringView(QChar::fromUcs4(static_cast<char32_t>(value))).toString();
}

} // namespace

std::optional<QString> RichText::decodeEntity(QStringView name)
{
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos" || name == u"#39")
        return QStringLiteral("'");
    if (name == u"nbsp")
        return QStringLiteral(" ");
    if (!name.startsWith(u'#'))
        return std::nullopt;
    const QStringView number = name.sliced(1);
    if (number.startsWith(u'x') || number.startsWith(u'X'))
        return decodeNumeric(number.sliced(1), 16);
    return decodeNumeric(number, 10);
}

std::optional<RichText::Entity> RichText::entityAt(QStringView text, qsizetype ampersand)
{
    if (ampersand < 0 || ampersand >= text.size() || text[ampersand] != u'&')
        return std::nullopt;
    // Only the first ";" counts. A name that decodes is plain ASCII, one
    // character per code unit, so counting code units counts characters.
    const qsizetype last = std::min(text.size() - 1, ampersand + 1 + maxEntityName);
    for (qsizetype i = ampersand + 1; i <= last; ++i) {
        if (text[i] != u';')
            continue;
        auto decoded = decodeEntity(text.sliced(ampersand + 1, i - ampersand - 1));
        // A ";" carrying a combining mark is no ";" of its own.
        if (!decoded || !endsCluster(text, i))
            return std::nullopt;
        return Entity{std::move(*decoded), i + 1};
    }
    return std::nullopt;
}

QString RichText::decodeAttributeEntities(QStringView value)
{
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        if (value[i] == u'&') {
            if (auto entity = entityAt(value, i)) {
                out += entity->text;
                i = entity->end;
                continue;
            }
        }
        out += value[i];
        ++i;
    }
    return out;
}

} // namespace zuvo
