#include "core/Import/Payload/MiroPayload.h"

#include "core/Import/ImportError.h"
#include "core/Model/Items/ItemIDSet.h"
#include "core/Import/Payload/LenientJSON.h"
#include "core/Import/Payload/MiroWidget.h"
#include "core/Model/JSON/JSONReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>

namespace zuvo {

namespace {

const QString kOpeningMarker = QStringLiteral("miro-data-v1)");
const QString kClosingMarker = QStringLiteral("(/miro-data-v1");

bool isBase64Letter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/';
}

// Standard base64 and nothing else: the alphabet, a length that is a multiple
// of four and at most two "=" at the very end. Whitespace is refused.
bool isStrictBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype letters = text.size();
    while (letters > 0 && text.size() - letters < 2 && text[letters - 1] == u'=')
        --letters;
    for (qsizetype i = 0; i < letters; ++i) {
        if (!isBase64Letter(text[i]))
            return false;
    }
    return true;
}

QByteArray decodeBlock(QStringView block)
{
    if (!isStrictBase64(block))
        throw ImportError::invalidBase64();
    auto decoded = QByteArray::fromBase64Encoding(block.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw ImportError::invalidBase64();
    return *decoded;
}

void checkVersion(const JSONValue& root)
{
    const JSONValue* version = root.member(QStringLiteral("version"));
    if (!version || !version->isNumber())
        return;
    const auto integer = lenient::integer(version);
    // A version beyond the 64-bit range cannot be named in the error.
    if (!integer)
        throw ImportError::invalidJSON();
    if (*integer != 2)
        throw ImportError::unsupportedVersion(*integer);
}

// Later items whose id an earlier item already holds get ids that no item of
// the payload holds. References to a repeated id keep pointing at its first
// holder, which is where every lookup by id lands.
void makeIDsUnique(std::vector<BoardItem>& items)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // Each set holds at most one id per item: the payload's distinct ids
    // plus one new id per repeat.
    ItemIDSet taken(items.size());
    std::int64_t largest = std::numeric_limits<std::int64_t>::min();
    for (const BoardItem& item : items) {
        taken.insert(item.id);
        largest = std::max(largest, item.id);
    }
    if (taken.size() == items.size())
        return;
    std::int64_t candidate = largest == kLargest ? 0 : largest + 1;
    ItemIDSet seen(items.size());
    for (BoardItem& item : items) {
        if (seen.insert(item.id))
            continue;
        // Fewer ids are taken than an int64 holds, so the search ends.
        while (taken.contains(candidate))
            candidate = candidate == kLargest ? 0 : candidate + 1;
        item.id = candidate;
        taken.insert(candidate);
        seen.insert(candidate);
    }
}

} // namespace

QByteArray shiftMiroPayloadBytes(QByteArrayView bytes)
{
    QByteArray shifted(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        shifted[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - 59u);
    return shifted;
}

QByteArray extractMiroPayload(const QString& html)
{
    const qsizetype opening = html.indexOf(kOpeningMarker);
    if (opening < 0)
        throw ImportError::missingPayload();
    const qsizetype start = opening + kOpeningMarker.size();
    const qsizetype closing = html.indexOf(kClosingMarker, start);
    if (closing < 0)
        throw ImportError::missingPayload();
    return shiftMiroPayloadBytes(decodeBlock(QStringView(html).mid(start, closing - start)));
}

Board decodeMiroPayload(QByteArrayView payload, const QString& title)
{
    JSONValue root;
    try {
        root = parseJSON(payload);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw ImportError::invalidJSON();
    }
    const JSONValue* data = root.member(QStringLiteral("data"));
    const JSONArray* objects = lenient::array(lenient::member(data, QStringLiteral("objects")));
    if (!objects)
        throw ImportError::invalidJSON();
    checkVersion(root);

    Board board;
    board.schemaVersion = 1;
    board.sourceBoardID = lenient::optionalString(root.member(QStringLiteral("boardId"))).value_or(QString());
    board.title = title;
    board.items.reserve(objects->size());
    std::int64_t index = 0;
    for (const JSONValue& widget : *objects)
        board.items.push_back(convertMiroWidget(widget, index++));
    makeIDsUnique(board.items);
    return board;
}

} // namespace zuvo
