#include "core/Document/Search/BoardSearch.h"

#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Model/Items/ItemData.h"
#include "core/Model/RichText/RichText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

namespace zuvo {

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;

bool isCombiningMark(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The general fold: decompose, drop every combining mark, fold case.
QString foldedSlowly(QStringView text)
{
    QString spaced = text.toString();
    spaced.replace(QChar(kNoBreakSpace), QChar(u' '));
    const QString decomposed = spaced.normalized(QString::NormalizationForm_D);

    QString stripped;
    stripped.reserve(decomposed.size());
    const qsizetype n = decomposed.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = decomposed.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < n && decomposed.at(i + 1).isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(c, decomposed.at(i + 1)) : c.unicode();
        if (!isCombiningMark(codePoint)) {
            stripped.append(c);
            if (pair)
                stripped.append(decomposed.at(i + 1));
        }
        if (pair)
            ++i;
    }
    return stripped.toCaseFolded();
}

// Decomposition, mark removal and case folding all work code point by code
// point (reordering only moves marks, which are dropped), so the fold of the
// Latin, Greek and Cyrillic blocks can be looked up per character. The table
// holds the single folded unit, kDrop for a mark, or kSlow where the fold is
// longer than one unit.
constexpr char16_t kTableEnd = 0x0500;
constexpr std::int32_t kDrop = -1;
constexpr std::int32_t kSlow = -2;

const std::array<std::int32_t, kTableEnd>& foldTable()
{
    static const std::array<std::int32_t, kTableEnd> table = [] {
        std::array<std::int32_t, kTableEnd> t{};
        for (char16_t u = 0; u < kTableEnd; ++u) {
            const QChar c(u);
            const QString folded = foldedSlowly(QStringView(&c, 1));
            t[u] = folded.isEmpty() ? kDrop : folded.size() == 1 ? folded.at(0).unicode() : kSlow;
        }
        return t;
    }();
    return table;
}

QString searchableText(const BoardItem& item)
{
    if (item.connector)
        return captionText(*item.connector);
    if (!isSupportedItemKind(item.kind))
        return {};
    if (item.text)
        return RichText::plainText(*item.text);
    const JSONValue* html = item.source.member(QStringLiteral("html"));
    if (const QString* s = html ? html->asString() : nullptr)
        return RichText::plainText(*s);
    return {};
}

void appendCodePoint(char32_t codePoint, std::u16string& out)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out.push_back(QChar::highSurrogate(codePoint));
        out.push_back(QChar::lowSurrogate(codePoint));
    } else {
        out.push_back(char16_t(codePoint));
    }
}

// One code point outside the table: most have no canonical decomposition and
// fold on their own without building a string.
void appendFoldedCodePoint(char32_t codePoint, std::u16string& out)
{
    if (QChar::decompositionTag(codePoint) == QChar::Canonical) {
        const QString folded = foldedSlowly(QString::fromUcs4(&codePoint, 1));
        out.append(reinterpret_cast<const char16_t*>(folded.utf16()), std::size_t(folded.size()));
        return;
    }
    if (!isCombiningMark(codePoint))
        appendCodePoint(QChar::toCaseFolded(codePoint), out);
}

// Appends the fold of `text` to `out`; the search reuses one buffer for every
// item. Every code point folds the same way wherever it stands, so query and
// text agree.
void appendFolded(QStringView text, std::u16string& out)
{
    const auto& table = foldTable();
    const qsizetype n = text.size();
    const QChar* units = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (u < kTableEnd && table[u] != kSlow) {
            if (table[u] != kDrop)
                out.push_back(char16_t(table[u]));
            continue;
        }
        char32_t codePoint = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && units[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(u, units[++i].unicode());
        appendFoldedCodePoint(codePoint, out);
    }
}

} // namespace

QString foldedForBoardSearch(QStringView text)
{
    std::u16string folded;
    folded.reserve(std::size_t(text.size()));
    appendFolded(text, folded);
    return QString(reinterpret_cast<const QChar*>(folded.data()), qsizetype(folded.size()));
}

QString normalizedNeedle(const QString& query)
{
    QString trimmed = query;
    trimmed.replace(QChar(kNoBreakSpace), QChar(u' '));
    trimmed = trimmed.trimmed();
    return trimmed.isEmpty() ? QString() : foldedForBoardSearch(trimmed);
}

std::vector<std::int64_t> searchBoardText(const QString& query, const Board& board, const LayoutMap& layouts,
                                          const ConnectorPathMap& connectorPaths)
{
    const QString needle = normalizedNeedle(query);
    if (needle.isEmpty())
        return {};
    std::u16string folded;

    std::vector<SearchMatch> matches;
    // Ids are unique on a sound board; on a damaged one only the first item with
    // an id is searched, as it is the one the layout places under that id.
    std::unordered_set<std::int64_t> seen;
    seen.reserve(board.items.size());
    for (const BoardItem& item : board.items) {
        if (!seen.insert(item.id).second)
            continue;
        const QString text = searchableText(item);
        if (text.isEmpty())
            continue;
        folded.clear();
        appendFolded(text, folded);
        if (!QStringView(folded.data(), qsizetype(folded.size())).contains(needle))
            continue;
        if (const std::optional<Point> point = searchPoint(item.id, layouts, connectorPaths))
            matches.push_back({item.id, *point});
    }

    return idsInReadingOrder(std::move(matches));
}

std::optional<Point> searchPoint(std::int64_t id, const LayoutMap& layouts, const ConnectorPathMap& connectorPaths)
{
    if (const auto it = layouts.find(id); it != layouts.end())
        return rotatedBoundingBox(it->second).origin;
    if (const auto it = connectorPaths.find(id); it != connectorPaths.end() && !it->second.empty())
        return it->second.front();
    return std::nullopt;
}

namespace {

int compareCoordinate(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return int(aNaN) - int(bNaN);
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool readsBefore(const SearchMatch& a, const SearchMatch& b)
{
    if (const int y = compareCoordinate(a.point.y, b.point.y))
        return y < 0;
    if (const int x = compareCoordinate(a.point.x, b.point.x))
        return x < 0;
    return a.id < b.id;
}

std::vector<std::int64_t> idsInReadingOrder(std::vector<SearchMatch> matches)
{
    std::sort(matches.begin(), matches.end(), readsBefore);
    std::vector<std::int64_t> ids;
    ids.reserve(matches.size());
    for (const SearchMatch& m : matches)
        ids.push_back(m.id);
    return ids;
}

} // namespace zuvo
