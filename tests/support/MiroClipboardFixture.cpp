#include "support/MiroClipboardFixture.h"

namespace zuvo::test {

QByteArray shiftedUpMiroBytes(QByteArrayView payload)
{
    QByteArray shifted(payload.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i)
        shifted[i] = static_cast<char>(static_cast<unsigned char>(payload[i]) + 59u);
    return shifted;
}

QString miroClipboardBlock(QByteArrayView payload)
{
    return QStringLiteral("miro-data-v1)") + QString::fromLatin1(shiftedUpMiroBytes(payload).toBase64())
        + QStringLiteral("(/miro-data-v1");
}

QString miroClipboardHTML(QByteArrayView payload, const QString& body)
{
    return QStringLiteral("<meta charset=\"utf-8\"><span data-meta=\"<!--(") + miroClipboardBlock(payload)
        + QStringLiteral(")-->\"></span>") + body;
}

QByteArray miroPayload(QByteArrayView objectsJSON, QByteArrayView boardID)
{
    return QByteArray(R"({"version":2,"boardId":")") + boardID.toByteArray()
        + QByteArray(R"(","type":"clipboard","data":{"objects":)") + objectsJSON.toByteArray()
        + QByteArray("}}");
}

} // namespace zuvo::test
