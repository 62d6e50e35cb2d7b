// Writes the library the screen-reader test reads: boards with plain titles,
// a board with frames and sticky notes for the overviews, titles and a space
// name made of markup, control characters and 10,000 characters, and a space
// holding one board. Usage: zuvo-seed-library <data folder of the app>.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "support/BoardBuilders.h"

#include <QCoreApplication>
#include <QDir>

#include <iostream>

using namespace zuvo;

namespace {

// Escapes the text, so that markup in it stays visible characters: "<b>" is stored as "&lt;b&gt;"
// inside the paragraph.
BoardItem note(BoardItem item, const QString& text, int colour)
{
    item.text = QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
    // Replaces the whole style, so anything the builder had set there is dropped.
    item.style = JSONObject{{"sbc", colour}};
    return item;
}

// Unlike note(), this puts the title in unescaped: callers pass plain words, as markup would
// become part of the HTML.
BoardItem titled(BoardItem frame, const QString& title)
{
    frame.text = QStringLiteral("<p>") + title + QStringLiteral("</p>");
    return frame;
}

Board plannerBoard()
{
    Board board;
    board.schemaVersion = 1;
    board.title = QStringLiteral("Alpha plan");
    board.sourceBoardID = QStringLiteral("seed");
    board.items = {
        titled(test::frameAt(1, 0, 0, 700, 520), QStringLiteral("Ideas")),
        titled(test::frameAt(2, 800, 0, 700, 520), QStringLiteral("Plan")),
        note(test::childOf(3, 1, 150, 150, 180, 180), QStringLiteral("Offline library"), 0xfff9b1),
        note(test::childOf(4, 1, 400, 150, 180, 180), QStringLiteral("Zoomable canvas"), 0xa6ccf5),
        note(test::childOf(5, 2, 150, 150, 180, 180), QStringLiteral("<b>Ship</b> & tell"), 0xd5f692),
    };
    return board;
}

} // namespace

// Exits with 2 on wrong usage, before anything is written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: zuvo-seed-library <data folder>\n";
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    // The folder has to exist before the container opens its database file in it, as SQLite
    // creates the file but not the folders above.
    QDir().mkpath(data.path());
    auto repository = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(false, data.filePath("Library.sqlite")));
    LibraryService service(repository, std::make_shared<FileBoardStore>(data.filePath("Boards")));

    // 4 + 9,996 letters make exactly 10,000 characters.
    const QString longTitle = QStringLiteral("Long") + QString(9996, QLatin1Char('o'));
    const SpaceEntry space = service.createSpace(QStringLiteral("<i>Team</i> & \u0007co"));
    service.createBoardFromDocument(plannerBoard());
    service.createBoard(QStringLiteral("Beta notes"));
    // The entity is part of the title as typed: a view that read the title as HTML would show a
    // bare "&" instead.
    service.createBoard(QStringLiteral("<b>Bold</b> &amp; <i>it</i>"));
    service.createBoard(QStringLiteral("Tab\there\u0001bell\nline"));
    service.createBoard(longTitle);
    service.createBoard(QStringLiteral("Gamma in space"), space.id);
    return 0;
}
