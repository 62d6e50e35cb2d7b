#pragma once
// The text that carries a set of boards in a drag: the ids in canonical
// upper-case form, sorted, one per line, with no line feed before the first or
// after the last.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace zuvo {

QString encodeBoardIDPayload(const QSet<QUuid>& ids);

// The ids of the dropped texts. Each text is split at line feeds (a carriage
// return right before a line feed joins its neighbours into one piece, which
// then does not parse); each piece must be exactly a 36-character id, upper or
// lower case, and not the nil id. Anything else is skipped.
QSet<QUuid> decodeBoardIDPayload(const QStringList& texts);

} // namespace zuvo
