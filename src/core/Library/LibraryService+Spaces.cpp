/*
 * Creates, finds, renames and deletes the named spaces that boards are grouped in, all through
 * repository_. Names pass through validatedName before they are stored or compared, so a blank one
 * throws before anything is written. findOrCreateSpace falls back on createSpace, and deleteSpace
 * also rewrites the boards that refer to the space.
 */
#include "core/Library/LibraryService.h"

#include "core/Library/SQLite/StoreError.h"
#include "core/Model/Files/LibraryError.h"

#include <algorithm>
#include <limits>

namespace zuvo {

SpaceEntry LibraryService::createSpace(const QString& name)
{
    SpaceEntry space;
    space.name = validatedName(name);
    const auto existing = repository_->spaces();
    // The new space goes last: existing orders 0, 4 and 2 give it 5, whatever order the repository
    // lists them in. The first space keeps the default sortOrder of SpaceEntry.
    if (!existing.empty()) {
        const auto last = std::max_element(existing.begin(), existing.end(), [](const auto& a, const auto& b) {
                              return a.sortOrder < b.sortOrder;
                          })->sortOrder;
        // Adding 1 to the largest value would overflow a signed integer, which is undefined
        // behaviour.
        if (last == std::numeric_limits<std::int64_t>::max())
            throw StoreError(QStringLiteral("No further space can be added to the library."));
        space.sortOrder = last + 1;
    }
    space.id = QUuid::createUuid();
    space.createdAt = now_();
    repository_->saveSpace(space);
    return space;
}

QUuid LibraryService::findOrCreateSpace(const QString& name)
{
    // Exact, but canonically equivalent spellings are the same name.
    const QString wanted = validatedName(name).normalized(QString::NormalizationForm_C);
    for (const auto& space : repository_->spaces())
        if (space.name.normalized(QString::NormalizationForm_C) == wanted)
            return space.id;
    return createSpace(name).id;
}

void LibraryService::renameSpace(const QUuid& id, const QString& name)
{
    const QString trimmed = validatedName(name);
    for (auto space : repository_->spaces()) {
        if (space.id == id) {
            space.name = trimmed;
            repository_->saveSpace(space);
            return;
        }
    }
    throw LibraryError::notFound();
}

void LibraryService::deleteSpace(const QUuid& id)
{
    repository_->performTransaction([&] {
        for (auto e : repository_->boards()) {
            // A board can name the space in either field, so both are tested; boards that name it
            // in neither are not saved again.
            const bool inSpace = e.spaceID == id;
            const bool cameFromSpace = e.previousSpaceID == id;
            if (!inSpace && !cameFromSpace)
                continue;
            if (inSpace)
                e.spaceID.reset();
            if (cameFromSpace)
                e.previousSpaceID.reset();
            repository_->saveBoard(e);
        }
        repository_->deleteSpace(id);
    });
}

} // namespace zuvo
