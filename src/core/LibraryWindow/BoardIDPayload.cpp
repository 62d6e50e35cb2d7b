#include "core/LibraryWindow/BoardIDPayload.h"

#include "core/Model/Files/UUIDText.h"

#include <algorithm>

namespace zuvo {

QString encodeBoardIDPayload(const QSet<QUuid>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const QUuid& id : ids)
        texts.push_back(uuidText(id));
    // Digits, upper-case letters and hyphens: code-unit order is byte order.
    std::sort(texts.begin(), texts.end());
    return texts.join(QChar(u'\n'));
}

namespace {

// Pieces between line feeds, where a line feed preceded by a carriage return
// does not separate: the "\r\n" stays inside the piece.
QStringList payloadPieces(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' || (i > 0 && text[i - 1] == u'\r'))
            continue;
        if (i > start)
            pieces.push_back(text.mid(start, i - start));
        start = i + 1;
    }
    if (start < text.size())
        pieces.push_back(text.mid(start));
    return pieces;
}

} // namespace

QSet<QUuid> decodeBoardIDPayload(const QStringList& texts)
{
    QSet<QUuid> ids;
    for (const QString& text : texts) {
        for (const QString& piece : payloadPieces(text)) {
            // The nil id names no board: it is what a failed parse gives elsewhere.
            const auto id = parseUUIDText(piece);
            if (id && !id->isNull())
                ids.insert(*id);
        }
    }
    return ids;
}

} // namespace zuvo
