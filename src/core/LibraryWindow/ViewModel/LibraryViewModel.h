#pragma once
// The state and actions behind the main window: the library as last loaded,
// what the library window shows, which board is open (with the viewer that holds
// it), the dialogs' fields and the one error message the window shows. Every
// write goes through LibraryService and ends in a reload. Operations never
// throw, except reload and the two table imports; their failures land in
// errorMessage. A board whose save fails is never released: the operation stops,
// saveFailure holds why, and retrySave or discardUnsavedBoard finish it.
// Main thread only; every observed field signals only a real change.
#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/Library/BoardEntry.h"
#include "core/Library/Browsing/LibraryFilter.h"
#include "core/Library/Browsing/LibraryQuery.h"
#include "core/Library/Browsing/LibrarySection.h"
#include "core/Library/Browsing/LibrarySelection.h"
#include "core/Library/Browsing/LibrarySort.h"
#include "core/Library/SpaceEntry.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class AppSettings;
class BoardDocument;
class LibraryService;
class MissingBundleCheck;

class LibraryViewModel : public QObject {
    Q_OBJECT

public:
    enum class ViewMode { list, grid };
    // "list" or "grid": the value kept under "library.viewMode".
    static QString rawValue(ViewMode mode);

    // Reads sort and view mode from the settings ("library.sort",
    // "library.viewMode"; nothing is written back) and loads the library; a
    // failing load leaves it empty with the message in errorMessage.
    // pasteModels makes the paste model of every board the viewer opens;
    // access and writer go to the viewer (none: its defaults).
    LibraryViewModel(std::shared_ptr<LibraryService> service, AppSettings& settings, BoardPasteModelFactory pasteModels,
                     std::shared_ptr<AccessScope> access = nullptr, BoardViewerViewModel::Writer writer = {},
                     QObject* parent = nullptr);
    ~LibraryViewModel() override;

    LibraryService& service() const { return *service_; }
    // The same service, for the sheets that keep it beyond a call.
    const std::shared_ptr<LibraryService>& sharedService() const { return service_; }
    // The one viewer of this window; never replaced.
    BoardViewerViewModel& viewer() const { return *viewer_; }

    // Observed state

    const std::vector<BoardEntry>& boards() const { return boards_; }
    const std::vector<SpaceEntry>& spaces() const { return spaces_; }
    // Boards whose bundle lacks board.json. A reload's file tests may run in
    // the background; their answer arrives later, and until then each board
    // keeps its mark (boards that left the library lose theirs at once).
    const QSet<QUuid>& missing() const { return missing_; }
    // The file tests of a reload are still under way.
    bool isCheckingBundles() const;
    const std::optional<QUuid>& openBoardID() const { return openBoardID_; }

    const LibrarySection& section() const { return section_; }
    // Always empties the selection; a real change also closes an open board.
    void setSection(const LibrarySection& section);
    const QString& search() const { return search_; }
    void setSearch(const QString& search);
    LibraryFilter filter() const { return filter_; }
    void setFilter(LibraryFilter filter);
    LibrarySort sort() const { return sort_; }
    // Always writes "library.sort".
    void setSort(LibrarySort sort);
    ViewMode viewMode() const { return viewMode_; }
    // Always writes "library.viewMode".
    void setViewMode(ViewMode mode);
    const LibrarySelection& selectionState() const { return selectionState_; }
    void setSelectionState(const LibrarySelection& selection);
    std::int64_t searchFocusRequests() const { return searchFocusRequests_; }
    // Raises searchFocusRequests by one (Find Boards).
    void requestSearchFocus();

    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const std::optional<QString>& message);
    const std::optional<QUuid>& renamingBoard() const { return renamingBoard_; }
    void setRenamingBoard(const std::optional<QUuid>& id);
    bool isImportingBoard() const { return isImportingBoard_; }
    void setIsImportingBoard(bool value);
    bool isImportingTable() const { return isImportingTable_; }
    void setIsImportingTable(bool value);
    const QString& renameDraft() const { return renameDraft_; }
    void setRenameDraft(const QString& text);
    bool isCreatingSpace() const { return isCreatingSpace_; }
    void setIsCreatingSpace(bool value);
    const std::optional<QUuid>& renamingSpace() const { return renamingSpace_; }
    void setRenamingSpace(const std::optional<QUuid>& id);
    const QString& spaceDraft() const { return spaceDraft_; }
    void setSpaceDraft(const QString& text);
    const std::vector<QUuid>& pendingDeletion() const { return pendingDeletion_; }
    void setPendingDeletion(const std::vector<QUuid>& ids);
    const std::optional<QUuid>& pendingSpaceDeletion() const { return pendingSpaceDeletion_; }
    void setPendingSpaceDeletion(const std::optional<QUuid>& id);

    // Why the open board could not be saved when it was to be released; none
    // while nothing waits. The board stays open meanwhile.
    const std::optional<QString>& saveFailure() const { return saveFailure_; }
    // Saves again and, when that works, finishes what the failed save stopped.
    void retrySave();
    // Drops the open board's unsaved changes and finishes what was stopped.
    void discardUnsavedBoard();
    // Leaves the board open with its unsaved changes and gives up what the
    // failed save stopped (a quit, a switch to another board).
    void keepUnsavedBoard();
    // Whether a failed save of the open board is the window's to ask about
    // (saveFailure): while the board is being let go, and while saveFailure
    // waits for an answer. The board's own save alert stays away meanwhile,
    // so that one failure raises one alert.
    bool asksAboutSaveFailure() const { return releasingBoard_ || saveFailure_.has_value(); }
    // Releases the open board and then runs quit; when the board cannot be
    // saved, saveFailure asks first (Discard quits without saving).
    void requestQuit(std::function<void()> quit);

    // Loading and derived values

    // Reloads boards and spaces, starts recomputing missing, then repairs the
    // selection and the section. Throws the repository's error.
    void reload();
    LibraryQuery query() const;
    // The boards as the pane shows them: query() applied to boards().
    std::vector<BoardEntry> shownBoards() const;
    std::optional<BoardEntry> board(const QUuid& id) const;
    std::optional<QString> spaceName(const QUuid& id) const;
    std::int64_t trashCount() const;
    // The untrashed boards in the open board's space (or outside every space),
    // by title in file-browser order.
    std::vector<BoardEntry> siblingBoards() const;
    std::optional<QUuid> openBoardSpaceID() const;
    LibrarySection openBoardSection() const;
    QString openBoardSpaceTitle() const;
    std::optional<QString> openBundleURL() const;
    void persistSort();

    // Opening and closing

    void open(const QUuid& id);
    void closeBoard();
    void switchToBoard(const QUuid& id);
    void createBoard();
    void createBoardInOpenSpace();

    // Board actions; sets of ids are worked through in library order.

    QSet<QUuid> targetIDs(const QUuid& id) const;
    void click(const QUuid& id, LibrarySelection::Mode mode);
    void moveSelection(std::int64_t delta, bool extending);
    void duplicate(const QSet<QUuid>& ids);
    void toggleStar(const QSet<QUuid>& ids);
    void beginRename(const QUuid& id);
    // Renames to renameDraft; the open board's document takes the title too.
    void commitRename(const QUuid& id);
    void move(const QSet<QUuid>& ids, const std::optional<QUuid>& spaceID);
    void moveToTrash(const QSet<QUuid>& ids);
    void restore(const QSet<QUuid>& ids);
    void requestPermanentDelete(const QSet<QUuid>& ids);
    void requestEmptyTrash();
    void confirmPermanentDelete(const std::vector<QUuid>& ids);
    void removeFromLibrary(const QUuid& id);

    // Spaces and sections

    QString sectionTitle() const;
    void stepSection(std::int64_t delta, bool includeSpaces);
    void commitCreateSpace();
    void commitRenameSpace(const QUuid& id);
    void confirmDeleteSpace(const QUuid& id);

    // Table imports (these throw; the caller shows the error)

    // A Miro table in the HTML wins (grid board "Table"); otherwise the plain
    // text's tab-separated table. Throws LibraryError::noTable without either.
    void pasteTableAsBoard(const std::optional<QString>& html, const std::optional<QString>& plain);
    // A Miro table export (CSV) becomes a kanban board titled by the file name.
    void importTableCSV(const QString& path);

signals:
    void boardsChanged();
    void spacesChanged();
    void missingChanged();
    void openBoardIDChanged();
    void sectionChanged();
    void searchChanged();
    void filterChanged();
    void sortChanged();
    void viewModeChanged();
    void selectionStateChanged();
    void searchFocusRequestsChanged();
    void errorMessageChanged();
    void renamingBoardChanged();
    void isImportingBoardChanged();
    void isImportingTableChanged();
    void renameDraftChanged();
    void isCreatingSpaceChanged();
    void renamingSpaceChanged();
    void spaceDraftChanged();
    void pendingDeletionChanged();
    void pendingSpaceDeletionChanged();
    void saveFailureChanged();
    void asksAboutSaveFailureChanged();

private:
    // LibraryViewModel.cpp
    void loadStoredChoices();
    void reloadReporting();
    void report(const std::exception& error);
    void setBoards(std::vector<BoardEntry> boards);
    void setSpaces(std::vector<SpaceEntry> spaces);
    void setMissing(QSet<QUuid> missing);
    // LibraryViewModel+Missing.cpp
    void makeBundleCheck();
    void checkBundles();
    void takeBundleCheck(const std::vector<QUuid>& checkedIDs, const QSet<QUuid>& found);
    void markMissing(const QUuid& id);
    void setOpenBoardID(const std::optional<QUuid>& id);
    std::vector<QUuid> displayOrder() const;
    std::optional<QUuid> spaceOfSection() const;

    // LibraryViewModel+Opening.cpp
    BoardDocument* openDocument() const;
    // Whether the open board was edited since it was opened.
    bool openBoardWasEdited() const;
    void stampModified(const QUuid& id);
    void raiseSaveFailure(std::function<void()> resume);
    void setSaveFailure(const std::optional<QString>& message);
    void setReleasingBoard(bool releasing);
    // The answer to saveFailure takes the place of the board's own alert: the
    // document's error goes with the question.
    void answerSaveFailure();

    // LibraryViewModel+Actions.cpp
    std::vector<QUuid> inLibraryOrder(const QSet<QUuid>& ids) const;
    void writeKeepingProgress(const std::function<void()>& writes);
    void forEachBoard(const QSet<QUuid>& ids, const std::function<void(const QUuid&)>& step);
    void applyToBoards(const QSet<QUuid>& ids, const std::function<void(const QUuid&)>& step);
    void retitleOpenDocument(const QUuid& id);

    // LibraryViewModel+TableImport.cpp
    void addTableBoard(const Board& board);

    std::shared_ptr<LibraryService> service_;
    AppSettings& settings_;
    std::unique_ptr<BoardViewerViewModel> viewer_;

    std::vector<BoardEntry> boards_;
    std::vector<SpaceEntry> spaces_;
    QSet<QUuid> missing_;
    std::optional<QUuid> openBoardID_;
    LibrarySection section_ = LibrarySection::home();
    QString search_;
    LibraryFilter filter_ = LibraryFilter::all;
    LibrarySort sort_ = LibrarySort::lastOpened;
    ViewMode viewMode_ = ViewMode::list;
    LibrarySelection selectionState_;
    std::int64_t searchFocusRequests_ = 0;
    std::optional<QString> errorMessage_;
    std::optional<QUuid> renamingBoard_;
    bool isImportingBoard_ = false;
    bool isImportingTable_ = false;
    QString renameDraft_;
    bool isCreatingSpace_ = false;
    std::optional<QUuid> renamingSpace_;
    QString spaceDraft_;
    std::vector<QUuid> pendingDeletion_;
    std::optional<QUuid> pendingSpaceDeletion_;

    std::optional<QString> saveFailure_;
    // The viewer is letting the open board go (saving it on the way).
    bool releasingBoard_ = false;
    // What a failed save stopped; run again by retrySave and after a discard.
    std::function<void()> resumeAfterSave_;
    // The open document's revision when it was opened.
    std::int64_t openedRevision_ = 0;

    // Tests board.json away from the main thread; none when the store cannot.
    std::unique_ptr<MissingBundleCheck> bundleCheck_;
    // Boards found missing while a check ran, which its answer may predate.
    QSet<QUuid> marksDuringCheck_;
};

} // namespace zuvo
