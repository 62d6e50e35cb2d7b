#pragma once
// The Miro clipboard envelope (the base64 block between "miro-data-v1)" and
// "(/miro-data-v1" in clipboard HTML) and the widget payload inside it.
#include "core/Model/Board.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zuvo {

// The payload bytes of the first complete clipboard block of the HTML.
// Throws ImportError (missingPayload, invalidBase64).
QByteArray extractMiroPayload(const QString& html);

// Undoes the block's byte shift: every byte minus 59, modulo 256.
QByteArray shiftMiroPayloadBytes(QByteArrayView bytes);

// The payload's widgets as a board bearing the given title. Items keep the
// payload's order; an id that an earlier item already holds is replaced by a
// fresh one, so ids are unique. Throws ImportError (invalidJSON,
// unsupportedVersion).
Board decodeMiroPayload(QByteArrayView payload, const QString& title);

} // namespace zuvo
