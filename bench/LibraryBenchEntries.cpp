/*
 * Builds library rows whose fields, apart from the random id, follow from the row number alone,
 * and writes the matching bundle folders, so repeated runs work on comparable data.
 */
#include "LibraryBenchEntries.h"

#include "core/Model/Files/FileBoardStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace zuvo {

namespace {

const QStringList& words()
{
    static const QStringList list{"Plan",  "Roadmap", "Sprint", QString::fromUtf8("Caf\u00e9"),      "Retro",
                                  "board", "Q3",      "Design", QString::fromUtf8("\u00dcbersicht"), "Notes"};
    return list;
}

} // namespace

BoardEntry benchBoardEntry(int n)
{
    const QStringList& kWords = words();
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    BoardEntry e;
    e.id = QUuid::createUuid();
    // n must not be negative, as it picks the words: 15 gives "board 15 Sprint", from 15 % 10 = 5
    // and 15 / 7 = 2.
    e.title = kWords[n % kWords.size()] + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
              + kWords[(n / 7) % kWords.size()];
    e.createdAt = base.addSecs(n);
    // The modulus wraps the offset, so this order differs from that of creation: row 4000 gets
    // 12000 - 10007 = 1993 seconds.
    e.modifiedAt = base.addSecs(n * 3 % 10'007);
    if (n % 3 == 0)
        e.lastOpenedAt = base.addSecs(n * 5 % 10'009);
    e.isStarred = n % 11 == 0;
    return e;
}

void writeBenchBundle(const FileBoardStore& store, const QUuid& id, bool withBoardJSON)
{
    const QString bundle = store.bundlePath(id);
    // Missing parent folders are made too, so the board root need not exist yet.
    QDir().mkpath(bundle);
    if (!withBoardJSON)
        return;
    QFile file(QDir(bundle).filePath(QStringLiteral("board.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write("{}");
}

} // namespace zuvo
