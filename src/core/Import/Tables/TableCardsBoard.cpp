/*
 * Groups the cards by status, then turns each group into a frame item followed directly by its
 * notes. The groups hold pointers into the caller's card vector, so that vector must stay
 * unchanged until the board is built. One counter numbers frames and notes alike, and a frame's id
 * is taken before its notes are made because they name it as their parent. Frames are placed on
 * the canvas, notes relative to their frame.
 */
#include "core/Import/Tables/TableCardsBoard.h"

#include "core/Model/RichText/RichText.h"
#include "core/Model/Files/UUIDText.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

namespace zuvo {

namespace {

constexpr double kColumnStride = 400;
// With a stride of 400, this leaves a gap of 60 between frames.
constexpr double kFrameWidth = 340;
constexpr double kNoteStride = 180;
constexpr double kFrameExtraHeight = 80;
constexpr double kNoteWidth = 280;
constexpr double kNoteHeight = 160;
// The first note spans y 70 to 230 in its frame. The last of n notes ends at 180n + 50, which is
// 30 above the frame's bottom at 180n + 80, so a change to one of these constants shifts that
// margin.
constexpr double kFirstNoteCentreY = 150;

const QString& noStatus()
{
    static const QString text = QStringLiteral("No status");
    return text;
}

struct StatusColumn {
    QString status;
    std::vector<const TableCard*> cards;
};

// The map holds indexes into `columns` rather than pointers, since push_back may move the
// elements.
std::vector<StatusColumn> statusColumns(const std::vector<TableCard>& cards)
{
    std::vector<StatusColumn> columns;
    QHash<QString, std::size_t> columnOfStatus; // seeded per process, so no text makes it slow
    for (const TableCard& card : cards) {
        const auto found = columnOfStatus.constFind(card.status);
        if (found == columnOfStatus.constEnd()) {
            columnOfStatus.insert(card.status, columns.size());
            columns.push_back({card.status, {&card}});
        } else {
            columns[*found].cards.push_back(&card);
        }
    }
    // The rotation moves this one column to the end and keeps the order of the others: A, "No
    // status", B becomes A, B, "No status". A row whose status cell literally reads "No status"
    // lands in the same column.
    auto none = std::find_if(columns.begin(), columns.end(),
                             [](const StatusColumn& c) { return c.status == noStatus(); });
    if (none != columns.end())
        std::rotate(none, none + 1, columns.end());
    return columns;
}

double noteColour(const std::optional<TaskPriority>& priority)
{
    if (!priority)
        return 0xF3F5F7;
    switch (*priority) {
    case TaskPriority::low:
        return 0xA6CCF5;
    case TaskPriority::medium:
        return 0xF5D128;
    case TaskPriority::high:
        return 0xF0939D;
    }
    return 0xF3F5F7;
}

QString newMiroID() { return QStringLiteral("zuvo-") + uuidText(QUuid::createUuid()); }

BoardItem frameItem(std::int64_t id, qsizetype column, const StatusColumn& status)
{
    // Two cards give 180 * 2 + 80 = 440.
    const double height = kNoteStride * static_cast<double>(status.cards.size()) + kFrameExtraHeight;
    BoardItem frame;
    frame.id = id;
    frame.miroID = newMiroID();
    frame.kind = ItemKind::frame;
    // The position is the centre: column 1 gets x = 400 + 170 = 570. Half the height as y puts the
    // top edge of every frame at 0, whatever its number of cards.
    frame.position = ItemPosition::canvas(kColumnStride * static_cast<double>(column) + kFrameWidth / 2, height / 2);
    frame.size = ItemSize{kFrameWidth, height};
    frame.text = status.status;
    frame.style = JSONObject{{QStringLiteral("bc"), JSONValue(16777215)}, {QStringLiteral("fs"), JSONValue(14)}};
    return frame;
}

BoardItem noteItem(std::int64_t id, std::int64_t frameID, qsizetype row, const TableCard& card)
{
    BoardItem note;
    note.id = id;
    note.miroID = newMiroID();
    note.kind = ItemKind::sticker;
    note.parent = frameID;
    note.position = ItemPosition::parent(kFrameWidth / 2, kNoteStride * static_cast<double>(row) + kFirstNoteCentreY);
    note.size = ItemSize{kNoteWidth, kNoteHeight};
    note.text = tableCardHTML(card);
    note.style = JSONObject{
        {QStringLiteral("sbc"), JSONValue(noteColour(card.priority))},
        {QStringLiteral("fs"), JSONValue(16)},
        {QStringLiteral("ffn"), JSONValue(QStringLiteral("Noto Sans"))},
        {QStringLiteral("ta"), JSONValue(QStringLiteral("l"))},
        {QStringLiteral("tav"), JSONValue(QStringLiteral("m"))},
    };
    return note;
}

} // namespace

QString tableCardHTML(const TableCard& card)
{
    std::vector<TextRun> runs;
    runs.push_back(TextRun{.text = card.heading, .bold = true});
    // The line feed goes in front of each line, outside the bold heading run, so no break is added
    // after the last line.
    for (const QStringList* lines : {&card.body, &card.details})
        for (const QString& line : *lines)
            runs.push_back(TextRun{.text = QLatin1Char('\n') + line});
    return RichText::html(runs);
}

Board boardFromTableCards(const std::optional<QString>& title, const std::vector<TableCard>& cards)
{
    Board board;
    board.schemaVersion = 1;
    board.sourceBoardID = uuidText(QUuid::createUuid());
    // Only a missing title gets the default; an empty one is kept as given.
    board.title = title ? *title : QStringLiteral("Pasted table");

    std::int64_t nextID = 1;
    const std::vector<StatusColumn> columns = statusColumns(cards);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::int64_t frameID = nextID++;
        board.items.push_back(frameItem(frameID, static_cast<qsizetype>(i), columns[i]));
        for (std::size_t j = 0; j < columns[i].cards.size(); ++j)
            board.items.push_back(noteItem(nextID++, frameID, static_cast<qsizetype>(j), *columns[i].cards[j]));
    }
    return board;
}

} // namespace zuvo
