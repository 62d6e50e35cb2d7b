/*
 * Names the section shown, steps through the sections and commits the dialogs that create, rename
 * and delete spaces. Each commit resets its dialog field, calls the service and reloads, so that
 * spaces_, from which titles and steps are taken, follows the store.
 */
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Library/LibraryService.h"

#include <algorithm>

namespace zuvo {

QString LibraryViewModel::sectionTitle() const
{
    switch (section_.kind()) {
    case LibrarySection::Kind::home:
        return QStringLiteral("Boards");
    case LibrarySection::Kind::recent:
        return QStringLiteral("Recent");
    case LibrarySection::Kind::starred:
        return QStringLiteral("Starred");
    case LibrarySection::Kind::trash:
        return QStringLiteral("Trash");
    case LibrarySection::Kind::space:
        return spaceName(section_.spaceID()).value_or(QStringLiteral("Space"));
    }
    return {};
}

void LibraryViewModel::stepSection(std::int64_t delta, bool includeSpaces)
{
    std::vector<LibrarySection> order{LibrarySection::home(), LibrarySection::recent(), LibrarySection::starred()};
    if (includeSpaces)
        for (const SpaceEntry& space : spaces_)
            order.push_back(LibrarySection::space(space.id));
    order.push_back(LibrarySection::trash());

    const auto found = std::find(order.begin(), order.end(), section_);
    // A section outside the order, such as a space when includeSpaces is false, counts as position
    // 0, so a delta of 1 leads from it to Recent.
    const std::int64_t index = found == order.end() ? 0 : found - order.begin();
    const std::int64_t last = static_cast<std::int64_t>(order.size()) - 1;
    // Clamped before adding, so no delta can overflow.
    const std::int64_t step = std::clamp<std::int64_t>(delta, -last, last);
    // With two spaces last is 5: from Starred at 2, a delta of 100 is cut to 5, and 2 + 5 is cut
    // to 5, which is Trash.
    const LibrarySection& target = order[static_cast<std::size_t>(std::clamp<std::int64_t>(index + step, 0, last))];
    // setSection closes a board only on a change, so a step that stays put does it here.
    if (target == section_) {
        closeBoard();
        return;
    }
    setSection(target);
}

void LibraryViewModel::commitCreateSpace()
{
    setIsCreatingSpace(false);
    SpaceEntry space;
    try {
        space = service_->createSpace(spaceDraft_);
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    // Reloaded first, so that sectionTitle finds the new name in spaces_ rather than falling back
    // to "Space".
    reloadReporting();
    setSection(LibrarySection::space(space.id));
}

void LibraryViewModel::commitRenameSpace(const QUuid& id)
{
    setRenamingSpace(std::nullopt);
    try {
        service_->renameSpace(id, spaceDraft_);
    } catch (const std::exception& e) {
        report(e);
    }
    reloadReporting();
}

void LibraryViewModel::confirmDeleteSpace(const QUuid& id)
{
    setPendingSpaceDeletion(std::nullopt);
    try {
        service_->deleteSpace(id);
    } catch (const std::exception& e) {
        report(e);
    }
    // When the deleted space was the section shown, this reload moves the window to home.
    reloadReporting();
}

} // namespace zuvo
