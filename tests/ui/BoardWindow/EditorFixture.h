/*
 * Puts boards on disk and reaches them through a real file store, library service and view model,
 * all inside one temporary folder. Adding a board creates the library entry first, writes the
 * board's JSON into that entry's bundle, then reloads the view model so that it sees the result.
 * The item helpers take an item by value and return the changed copy, which lets them nest. Tests
 * open a board through the library member with the id that was returned.
 */
#pragma once
// A library in a temporary folder with one fixture board on disk, and the
// library view model over it, for the editor's tests and screenshots. The
// board holds two frames side by side with coloured sticky notes, notes
// outside any frame, a shape with text and a text item.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/BoardBuilders.h"
#include "support/TempDir.h"

#include <memory>

namespace zuvo::bwtest {

inline BoardItem withText(BoardItem item, const QString& text)
{
    // The text goes in unescaped, so pass it without characters that mean something in HTML.
    item.text = QStringLiteral("<p>") + text + QStringLiteral("</p>");
    return item;
}

inline BoardItem stickyColour(BoardItem item, int colour)
{
    // Replaces the whole style, so anything set there earlier is lost.
    item.style = JSONObject{{"sbc", colour}};
    return item;
}

inline Board fixtureBoard(const QString& title)
{
    Board board;
    board.schemaVersion = 1;
    board.title = title;
    board.sourceBoardID = QStringLiteral("fixture");
    auto& items = board.items;
    // The editor tests address items by these numbers, for example revealing 6 and editing 8, so
    // renumbering breaks them.
    items.push_back(withText(test::frameAt(1, 0, 0, 700, 520), "Ideas"));
    items.push_back(withText(test::frameAt(2, 800, 0, 700, 520), "Plan"));
    items.push_back(
        stickyColour(withText(test::childOf(3, 1, 150, 150, 180, 180), "Offline library of boards"), 0xfff9b1));
    items.push_back(
        stickyColour(withText(test::childOf(4, 1, 400, 150, 180, 180), "Zoomable canvas with frames"), 0xa6ccf5));
    items.push_back(stickyColour(withText(test::childOf(5, 1, 150, 380, 180, 180), "Find on board"), 0xfff9b1));
    items.push_back(stickyColour(withText(test::childOf(6, 2, 150, 150, 180, 180), "Ship the board window"), 0xd5f692));
    items.push_back(
        stickyColour(withText(test::childOf(7, 2, 400, 150, 180, 180), "Write the find bar and its tests"), 0xfff9b1));
    items.push_back(stickyColour(withText(test::noteAt(8, 200, 700, 180, 180), "A note outside the frames"), 0xf5d128));
    BoardItem shape = withText(test::canvasItem(9, QStringLiteral("shape"), 600, 700, 240, 140),
                               "Decide on the layout");
    shape.style = JSONObject{{"st", 3}, {"bc", 0xc9df56}};
    items.push_back(shape);
    items.push_back(
        withText(test::canvasItem(10, QStringLiteral("text"), 1000, 720, 320, 60), "Board notes in plain text"));
    return board;
}

struct LibraryFixture {
    explicit LibraryFixture(BoardPasteModelFactory pasteModels = offlinePasteModelFactory())
        : library(std::make_unique<LibraryViewModel>(service, settings, std::move(pasteModels)))
    {
    }

    // The order of these members matters. The store, the database and the settings file need the
    // folder, the service needs the store, and the view model needs the service and the settings.
    // Destruction runs backwards, so the folder is the last to go.
    test::TempDir dir;
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(false, dir.file("Library.sqlite"))), store);
    AppSettings settings = AppSettings::inFile(dir.file("settings.ini"));
    std::unique_ptr<LibraryViewModel> library;

    // A board entry whose bundle holds the board; returns its id.
    QUuid addBoard(const QString& title, Board board)
    {
        // The entry comes first because its id decides the bundle path. The board's own title is
        // then overwritten, so the entry and the JSON agree.
        const BoardEntry entry = service->createBoard(title);
        board.title = title;
        writeBoardJSON(board, store->bundlePath(entry.id));
        library->reload();
        return entry.id;
    }
    QUuid addFixtureBoard(const QString& title = QStringLiteral("Product plan"))
    {
        return addBoard(title, fixtureBoard(title));
    }
};

} // namespace zuvo::bwtest
