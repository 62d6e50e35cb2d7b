/*
 * Holds the window's observed state and keeps it in step with the library. Setters store a value
 * and signal a change; reload takes boards and spaces from the repository, starts the bundle check
 * and then mends the selection and section that relied on the old lists. Derived values are worked
 * out from the current fields at each call, so they need no refresh. setSection may close a board
 * and thereby reload, and reload may call setSection, so the order of steps in both matters.
 */
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Library/LibraryService.h"
#include "core/Library/Browsing/LibraryText.h"
#include "core/Model/Files/BoardStore.h"
#include "core/Model/Error.h"
#include "core/Model/Settings/AppSettings.h"

#include <algorithm>

#include <utility>

namespace zuvo {

namespace {

// Stores the value and signals only when it differs.
template <typename T, typename Signal> void assign(LibraryViewModel* model, T& field, const T& value, Signal signal)
{
    if (field == value)
        return;
    // Written before the signal, so that a directly connected slot reads the new value, and one
    // that sets the same value again stops at the test above.
    field = value;
    emit(model->*signal)();
}

LibrarySort storedSort(const AppSettings& settings)
{
    // A stored text that names no sort falls back to last opened.
    return librarySortFromRawValue(settings.librarySort()).value_or(LibrarySort::lastOpened);
}

LibraryViewModel::ViewMode storedViewMode(const AppSettings& settings)
{
    // Any text other than "grid" gives the list.
    return settings.libraryViewMode() == QLatin1String("grid") ? LibraryViewModel::ViewMode::grid
                                                               : LibraryViewModel::ViewMode::list;
}

} // namespace

QString LibraryViewModel::rawValue(ViewMode mode)
{
    return mode == ViewMode::grid ? QStringLiteral("grid") : QStringLiteral("list");
}

// Start-up: the stored choices first (written back by nobody), then the first load.
void LibraryViewModel::loadStoredChoices()
{
    // Assigned directly, because setSort and setViewMode write to the settings even when the value
    // stays the same.
    sort_ = storedSort(settings_);
    viewMode_ = storedViewMode(settings_);
    reloadReporting();
}

// Observed fields

void LibraryViewModel::setSection(const LibrarySection& section)
{
    // Remembered now, since section_ is overwritten before the answer is used twice below.
    const bool changed = !(section_ == section);
    section_ = section;
    if (changed)
        emit sectionChanged();
    setSelectionState({});
    // Comes last because closeBoard may reload, and that reload judges the section and selection
    // as they stand by then. If the board cannot be saved, it stays open although the section has
    // already changed.
    if (changed)
        closeBoard();
}

void LibraryViewModel::setSearch(const QString& search)
{
    assign(this, search_, search, &LibraryViewModel::searchChanged);
}

void LibraryViewModel::setFilter(LibraryFilter filter)
{
    assign(this, filter_, filter, &LibraryViewModel::filterChanged);
}

void LibraryViewModel::setSort(LibrarySort sort)
{
    assign(this, sort_, sort, &LibraryViewModel::sortChanged);
    persistSort();
}

void LibraryViewModel::persistSort()
{
    // The qualifier is needed: inside the class, plain rawValue finds the static member for
    // ViewMode, which hides the free function for sorts.
    settings_.setLibrarySort(zuvo::rawValue(sort_));
    settings_.sync();
}

void LibraryViewModel::setViewMode(ViewMode mode)
{
    assign(this, viewMode_, mode, &LibraryViewModel::viewModeChanged);
    settings_.setLibraryViewMode(rawValue(viewMode_));
    settings_.sync();
}

void LibraryViewModel::setSelectionState(const LibrarySelection& selection)
{
    assign(this, selectionState_, selection, &LibraryViewModel::selectionStateChanged);
}

void LibraryViewModel::requestSearchFocus()
{
    // A count rather than a flag, so a second request is a change too, with nobody having to reset
    // anything in between.
    ++searchFocusRequests_;
    emit searchFocusRequestsChanged();
}

void LibraryViewModel::setErrorMessage(const std::optional<QString>& message)
{
    assign(this, errorMessage_, message, &LibraryViewModel::errorMessageChanged);
}

void LibraryViewModel::setRenamingBoard(const std::optional<QUuid>& id)
{
    assign(this, renamingBoard_, id, &LibraryViewModel::renamingBoardChanged);
}

void LibraryViewModel::setIsImportingBoard(bool value)
{
    assign(this, isImportingBoard_, value, &LibraryViewModel::isImportingBoardChanged);
}

void LibraryViewModel::setIsImportingTable(bool value)
{
    assign(this, isImportingTable_, value, &LibraryViewModel::isImportingTableChanged);
}

void LibraryViewModel::setRenameDraft(const QString& text)
{
    assign(this, renameDraft_, text, &LibraryViewModel::renameDraftChanged);
}

void LibraryViewModel::setIsCreatingSpace(bool value)
{
    assign(this, isCreatingSpace_, value, &LibraryViewModel::isCreatingSpaceChanged);
}

void LibraryViewModel::setRenamingSpace(const std::optional<QUuid>& id)
{
    assign(this, renamingSpace_, id, &LibraryViewModel::renamingSpaceChanged);
}

void LibraryViewModel::setSpaceDraft(const QString& text)
{
    assign(this, spaceDraft_, text, &LibraryViewModel::spaceDraftChanged);
}

void LibraryViewModel::setPendingDeletion(const std::vector<QUuid>& ids)
{
    assign(this, pendingDeletion_, ids, &LibraryViewModel::pendingDeletionChanged);
}

void LibraryViewModel::setPendingSpaceDeletion(const std::optional<QUuid>& id)
{
    assign(this, pendingSpaceDeletion_, id, &LibraryViewModel::pendingSpaceDeletionChanged);
}

void LibraryViewModel::setBoards(std::vector<BoardEntry> boards)
{
    // The comparison covers the order as well: the same entries in another order are stored and
    // signalled, while a reload that finds nothing new stays silent.
    if (boards_ == boards)
        return;
    boards_ = std::move(boards);
    emit boardsChanged();
}

void LibraryViewModel::setSpaces(std::vector<SpaceEntry> spaces)
{
    if (spaces_ == spaces)
        return;
    spaces_ = std::move(spaces);
    emit spacesChanged();
}

void LibraryViewModel::setMissing(QSet<QUuid> missing)
{
    if (missing_ == missing)
        return;
    missing_ = std::move(missing);
    emit missingChanged();
}

void LibraryViewModel::setOpenBoardID(const std::optional<QUuid>& id)
{
    assign(this, openBoardID_, id, &LibraryViewModel::openBoardIDChanged);
}

void LibraryViewModel::setSaveFailure(const std::optional<QString>& message)
{
    // asksAboutSaveFailure is derived from two fields, so its signal comes from comparing before
    // and after. While a board is being released the answer is already true, and setting a message
    // then emits only saveFailureChanged.
    const bool asked = asksAboutSaveFailure();
    assign(this, saveFailure_, message, &LibraryViewModel::saveFailureChanged);
    if (asksAboutSaveFailure() != asked)
        emit asksAboutSaveFailureChanged();
}

void LibraryViewModel::setReleasingBoard(bool releasing)
{
    const bool asked = asksAboutSaveFailure();
    releasingBoard_ = releasing;
    // After a failed save the message is already set when the flag drops, so the answer stays true
    // and nothing is emitted; after a successful release it turns false and signals.
    if (asksAboutSaveFailure() != asked)
        emit asksAboutSaveFailureChanged();
}

// Loading

void LibraryViewModel::reload()
{
    // A throw from boards() leaves both lists as they were; one from spaces() leaves new boards
    // beside the old spaces. Either way the steps below are skipped.
    setBoards(service_->repository().boards());
    setSpaces(service_->repository().spaces());
    // Rows the store could not read are left out of the lists; say so once.
    if (const std::optional<QString> damage = service_->repository().takeDamageReport())
        setErrorMessage(damage);

    // Works on the new boards_. Without bundleCheck_ the marks are final when this returns;
    // otherwise they arrive later through takeBundleCheck.
    checkBundles();

    if (!selectionState_.ids.isEmpty()) {
        QSet<QUuid> valid;
        valid.reserve(static_cast<qsizetype>(boards_.size()));
        for (const BoardEntry& entry : boards_)
            valid.insert(entry.id);
        // contains with a set asks whether all selected ids still exist. With A and B selected and
        // B gone, the selection becomes A alone; if none is gone it is left untouched.
        if (!valid.contains(selectionState_.ids)) {
            LibrarySelection repaired;
            repaired.ids = selectionState_.ids & valid;
            setSelectionState(repaired);
        }
    }

    // If this closes an open board, the close reloads once more, but that inner reload finds the
    // section at home and goes no deeper.
    if (section_.kind() == LibrarySection::Kind::space && !spaceName(section_.spaceID()))
        setSection(LibrarySection::home());
}

// Lets the constructor and the actions reload without throwing; what the reload had already
// changed before the error stays.
void LibraryViewModel::reloadReporting()
{
    try {
        reload();
    } catch (const std::exception& e) {
        report(e);
    }
}

void LibraryViewModel::report(const std::exception& error)
{
    // Casting the pointer gives null for a foreign exception instead of throwing again; such an
    // exception has only what(), read here as UTF-8.
    if (auto* described = dynamic_cast<const Error*>(&error))
        setErrorMessage(described->description());
    else
        setErrorMessage(QString::fromUtf8(error.what()));
}

// Derived values

LibraryQuery LibraryViewModel::query() const { return LibraryQuery{section_, search_, filter_, sort_}; }

// Applies the query anew at each call, so a caller that needs the list repeatedly should keep the
// result.
std::vector<BoardEntry> LibraryViewModel::shownBoards() const { return query().apply(boards_); }

std::vector<QUuid> LibraryViewModel::displayOrder() const
{
    std::vector<QUuid> order;
    for (const BoardEntry& entry : shownBoards())
        order.push_back(entry.id);
    return order;
}

// Answers from the last load, so a board just created is not found until a reload. The result is a
// copy and outlives a replacement of boards_.
std::optional<BoardEntry> LibraryViewModel::board(const QUuid& id) const
{
    for (const BoardEntry& entry : boards_)
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

std::optional<QString> LibraryViewModel::spaceName(const QUuid& id) const
{
    for (const SpaceEntry& space : spaces_)
        if (space.id == id)
            return space.name;
    return std::nullopt;
}

// Counts over the whole library, whatever section, search or filter is set.
std::int64_t LibraryViewModel::trashCount() const
{
    std::int64_t count = 0;
    for (const BoardEntry& entry : boards_)
        if (entry.isTrashed())
            ++count;
    return count;
}

std::vector<BoardEntry> LibraryViewModel::siblingBoards() const
{
    const std::optional<QUuid> space = openBoardSpaceID();
    std::vector<BoardEntry> siblings;
    // Two empty space ids compare equal, so an open board outside every space gets the others
    // outside one. With no board open the id is empty too, and the result is that same group.
    for (const BoardEntry& entry : boards_)
        if (!entry.isTrashed() && entry.spaceID == space)
            siblings.push_back(entry);
    const QCollator collator = standardTitleCollator();
    // Stable, so boards with equal titles keep their order from boards_.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&](const BoardEntry& a, const BoardEntry& b) { return collator.compare(a.title, b.title) < 0; });
    return siblings;
}

// An empty answer has three causes the caller cannot tell apart: no open board, an open board no
// longer in boards_, or one outside every space.
std::optional<QUuid> LibraryViewModel::openBoardSpaceID() const
{
    if (!openBoardID_)
        return std::nullopt;
    if (auto entry = board(*openBoardID_))
        return entry->spaceID;
    return std::nullopt;
}

LibrarySection LibraryViewModel::openBoardSection() const
{
    if (auto space = openBoardSpaceID())
        return LibrarySection::space(*space);
    return LibrarySection::home();
}

QString LibraryViewModel::openBoardSpaceTitle() const
{
    if (auto space = openBoardSpaceID())
        if (auto name = spaceName(*space))
            return *name;
    // Also reached when the board names a space that is not in spaces_.
    return QStringLiteral("Boards");
}

std::optional<QString> LibraryViewModel::openBundleURL() const
{
    if (!openBoardID_)
        return std::nullopt;
    return service_->store().bundlePath(*openBoardID_);
}

std::optional<QUuid> LibraryViewModel::spaceOfSection() const
{
    if (section_.kind() == LibrarySection::Kind::space)
        return section_.spaceID();
    // Boards created from home, recent, starred or trash therefore belong to no space.
    return std::nullopt;
}

} // namespace zuvo
