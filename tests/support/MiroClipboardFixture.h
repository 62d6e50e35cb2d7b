#pragma once
// Builds synthetic Miro clipboard content for tests: the payload JSON, the
// shifted base64 block and the HTML around it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace zuvo::test {

// Every byte plus 59, modulo 256: the inverse of the reader's shift.
QByteArray shiftedUpMiroBytes(QByteArrayView payload);

// "miro-data-v1)", the base64 of the shifted payload bytes, "(/miro-data-v1".
QString miroClipboardBlock(QByteArrayView payload);

// Clipboard HTML as Miro writes it: the block inside a span's attribute,
// followed by `body` (for example an HTML table).
QString miroClipboardHTML(QByteArrayView payload, const QString& body = QString());

// A version 2 payload whose "data"."objects" is the given JSON array text.
QByteArray miroPayload(QByteArrayView objectsJSON, QByteArrayView boardID = "uXjVtestBoard=");

// Clipboard HTML of a board holding one 100 x 100 image widget per resource id,
// 150 apart in a row.
QString imageBoardHTML(const QStringList& resources, QByteArrayView boardID = "uXjVpayload=");

} // namespace zuvo::test
