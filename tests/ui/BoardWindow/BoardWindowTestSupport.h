/*
 * Saves go through a writer closure that shares its failure flag and its counter with the test's
 * SwitchableWriter, so a test can flip the flag or read the count after the document has taken the
 * closure.
 */
#pragma once
// Documents for the board window's widget tests: a few placed items, and a
// writer that can be told to fail.
#include "core/Document/BoardDocument.h"
#include "support/BoardBuilders.h"

#include <memory>
#include <stdexcept>

namespace zuvo::bwtest {

struct SwitchableWriter {
    std::shared_ptr<bool> fails = std::make_shared<bool>(false);
    std::shared_ptr<int> writes = std::make_shared<int>(0);
    QString failure = QStringLiteral("Disk full");

    BoardDocument::Writer writer() const
    {
        // The pointers are copied, so a later change to *fails reaches closures already handed
        // out, while the failure text is fixed at the time of this call.
        return [fails = fails, writes = writes, failure = failure](const Board&) {
            if (*fails)
                throw std::runtime_error(failure.toStdString());
            // Reached only when nothing was thrown, so the count covers successful writes alone.
            ++*writes;
        };
    }
};

inline BoardItem textNote(std::int64_t id, double x, double y, const QString& text)
{
    BoardItem item = test::noteAt(id, x, y);
    item.text = QStringLiteral("<p>") + text + QStringLiteral("</p>");
    return item;
}

inline std::unique_ptr<BoardDocument> notesDocument(const std::vector<BoardItem>& items,
                                                    const SwitchableWriter& writer = {},
                                                    std::optional<QString> bundlePath = QStringLiteral("/nowhere"))
{
    Board board;
    board.title = QStringLiteral("Test board");
    board.items = items;
    return std::make_unique<BoardDocument>(std::move(board), std::move(bundlePath), writer.writer());
}

} // namespace zuvo::bwtest
