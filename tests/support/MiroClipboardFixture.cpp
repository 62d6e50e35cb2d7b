/*
 * Builds clipboard HTML from the inside out: a JSON payload is shifted byte by byte, encoded as
 * base64, set between two markers and placed in a span's attribute. imageBoardHTML runs the whole
 * chain from a list of resource ids. The inner steps take plain bytes and check nothing, so a test
 * can also wrap a payload that is not valid JSON.
 */
#include "support/MiroClipboardFixture.h"

namespace zuvo::test {

QByteArray shiftedUpMiroBytes(QByteArrayView payload)
{
    QByteArray shifted(payload.size(), Qt::Uninitialized);
    // The sum wraps modulo 256: 'A' (65) becomes 124, while 200 gives 259 and is stored as 3.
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
    // Both arguments go in unescaped, so a quote in the board id would break the JSON.
    return QByteArray(R"({"version":2,"boardId":")") + boardID.toByteArray()
           + QByteArray(R"(","type":"clipboard","data":{"objects":)") + objectsJSON.toByteArray() + QByteArray("}}");
}

QString imageBoardHTML(const QStringList& resources, QByteArrayView boardID)
{
    QByteArray objects = "[";
    int id = 0;
    for (const QString& resource : resources) {
        if (id > 0)
            objects += ",";
        // The id also sets the place: the third resource has id 2 and x = 300.
        objects += R"({"id":)" + QByteArray::number(id) + R"(,"widgetData":{"type":"image","json":)"
                   + R"({"_position":{"schema":"canvasOffsetPx","offsetPx":{"x":)" + QByteArray::number(id * 150)
                   + R"(,"y":0}},"size":{"width":100,"height":100},"resource":{"id":")" + resource.toUtf8()
                   + R"("}}}})";
        ++id;
    }
    objects += "]";
    return miroClipboardHTML(miroPayload(objects, boardID));
}

} // namespace zuvo::test
