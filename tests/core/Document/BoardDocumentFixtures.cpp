/*
 * Builds the board and the document shared by the document tests, with a manual timer and a writer
 * that records boards in memory or fails on request.
 */
#include "BoardDocumentFixtures.h"

#include "core/Model/Files/FileError.h"

namespace zuvo::documenttest {

Board boardWith(std::vector<BoardItem> items)
{
    Board board;
    board.sourceBoardID = QStringLiteral("test-board");
    board.title = QStringLiteral("Test");
    board.items = std::move(items);
    return board;
}

TestDocument::TestDocument(Board board, bool withBundle)
{
    auto manual = std::make_unique<ManualAutosaveTimer>();
    // Kept before ownership passes to the document, so tests can still advance the timer. The
    // writer captures this fixture's address, so the fixture must not move.
    timer = manual.get();
    auto writer = [this](const Board& written) {
        if (failWrites)
            throw FileError(QStringLiteral("/bundle/board.json"), QStringLiteral("The disk is full"));
        writes.push_back(written);
    };
    document = std::make_unique<BoardDocument>(
        std::move(board), withBundle ? std::optional<QString>(QStringLiteral("/bundle")) : std::nullopt, writer,
        std::move(manual));
}

} // namespace zuvo::documenttest
