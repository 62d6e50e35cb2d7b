/*
 * Turns a pasted table or a CSV file into a new board. Each import builds the whole Board in
 * memory before addTableBoard stores, reloads and opens it, so input that fails to parse throws
 * before the library has gained anything.
 */
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Import/Kanban/KanbanBoardFactory.h"
#include "core/Import/Tables/MiroClipboardTable.h"
#include "core/Import/Tables/MiroTableExport.h"
#include "core/Import/Tables/TableCardsBoard.h"
#include "core/Import/Tables/TableGridItems.h"
#include "core/Import/Tables/TableParser.h"
#include "core/Library/LibraryService.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/LibraryError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zuvo {

namespace {

Board gridBoard(const Table& table)
{
    Board board;
    board.schemaVersion = 1;
    // A fresh id each time, so pasting the same table twice gives two distinct source ids.
    board.sourceBoardID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    board.title = QStringLiteral("Table"); // a title the reader found is not used
    board.items = tableGridItems(table.header, table.rows);
    return board;
}

QString readUTF8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, QStringLiteral("The file could not be read (%1)").arg(file.errorString()),
                        file.error() == QFileDevice::OpenError && !file.exists() ? FileErrorKind::notFound
                                                                                 : FileErrorKind::other);
    const QByteArray bytes = file.readAll();
    // readAll has no way to signal a failure itself and may return only part of the file, so the
    // error state is asked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, QStringLiteral("The file could not be read (%1)").arg(file.errorString()));
    // Stateless makes a character cut off at the end of the data an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError means something only after
    // it.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FileError(path, QStringLiteral("The file is not UTF-8 text"));
    return text;
}

// The last path component without its last extension: "a.b.csv" gives "a.b".
QString titleOfFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot is at 0 and a missing one gives -1; both keep the name whole, so ".csv" does
    // not become an empty title.
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

void LibraryViewModel::pasteTableAsBoard(const std::optional<QString>& html, const std::optional<QString>& plain)
{
    // HTML without a Miro table is no error: the plain text still gets its turn.
    if (html)
        if (auto table = miroClipboardTable(*html)) {
            addTableBoard(gridBoard(*table));
            return;
        }
    if (!plain)
        throw LibraryError::noTable();
    const TableParser::Result parsed = TableParser::parse(*plain);
    addTableBoard(boardFromTableCards(parsed.title, parsed.cards));
}

void LibraryViewModel::importTableCSV(const QString& path)
{
    const QString text = readUTF8(path);
    KanbanContent widget;
    widget.columns = kanbanColumnsFromCSV(text);
    addTableBoard(kanbanBoard(widget, titleOfFile(path)));
}

// The new board goes into the space shown (none outside a space) and opens at
// once; the board that was open is released on the way, without a close.
void LibraryViewModel::addTableBoard(const Board& board)
{
    // A throw from here reaches the caller, while a failed reload on the next line only sets the
    // error message.
    const BoardEntry entry = service_->createBoardFromDocument(board, spaceOfSection());
    reloadReporting();
    open(entry.id);
}

} // namespace zuvo
