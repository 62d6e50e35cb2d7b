#pragma once
// The backup wizard's state and logic: lists the signed-in account's boards,
// keeps the picking step's ticks and filters, runs one backup at a time into
// the chosen folder, collects the records the run reports and derives every
// count the window shows. Knows nothing of views; `onLibraryChange` is told
// whenever boards may have entered the library. Main thread.
#include "core/Backup/MiroBackupRunner.h"
#include "core/Backup/Wizard/BackupWizardStep.h"
#include "core/Backup/ProcessActivity.h"
#include "core/Miro/Listing/MiroBoardListing.h"
#include "core/Miro/Listing/MiroSpaceGroup.h"
#include "core/Miro/Listing/MiroSpaceGrouping.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zuvo {

class MiroCancellation;

class BackupWizardViewModel : public QObject {
    Q_OBJECT

public:
    using Records = std::map<QString, MiroBackupRecord>; // by board id

    BackupWizardViewModel(bool isMiroInstalled, std::shared_ptr<MiroBoardListing> listing, MiroBackupRunner runner,
                          std::function<void()> onLibraryChange, std::shared_ptr<ProcessActivity> activity = nullptr,
                          QObject* parent = nullptr);
    ~BackupWizardViewModel() override;

    BackupWizardStep step() const { return step_; }
    const std::vector<MiroBoardSummary>& boards() const { return boards_; }
    const Records& records() const { return records_; }
    const std::vector<MiroBoardSummary>& queue() const { return queue_; }
    const std::vector<MiroBoardSummary>& picked() const { return picked_; }
    bool wasCancelled() const { return wasCancelled_; }
    const std::optional<MiroImageProgress>& imageProgress() const { return imageProgress_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    // What the last run wants the user to know beside its outcome.
    const std::optional<QString>& notice() const { return notice_; }
    const std::optional<QString>& folder() const { return folder_; }
    const std::set<QString>& ticked() const { return ticked_; }
    const QString& search() const { return search_; }
    BoardScope scope() const { return scope_; }
    bool isMiroInstalled() const { return isMiroInstalled_; }
    // The running (or last) backup's cancel handle; none before the first run.
    const std::shared_ptr<MiroCancellation>& task() const { return task_; }
    bool isRunning() const { return running_; }

    void setStep(BackupWizardStep step);
    void setErrorMessage(std::optional<QString> message);
    void setTicked(std::set<QString> ticked);
    void setSearch(const QString& search);
    void setScope(BoardScope scope);

    QCoro::Task<void> loadBoards();
    // Stops the listing under way; the loading step then offers Retry.
    void cancelListing();
    // The boards the scope and search show, by space, as positions in
    // boards() and in grouping().groups; visibleGroups() as copies.
    std::vector<MiroSpaceGrouping::Selection> visibleSpaces() const;
    std::vector<MiroSpaceGroup> visibleGroups() const;
    const MiroSpaceGrouping& grouping() const { return grouping_; }
    TickState tickState(const MiroSpaceGroup& group) const;
    TickState tickState(const MiroSpaceGrouping::Selection& space) const;
    void toggleSpace(const MiroSpaceGroup& group);
    void toggleSpace(const MiroSpaceGrouping::Selection& space);
    void toggleBoard(const QString& boardID);
    void chooseFolderAndBackUp(const QString& folder);
    void startBackup(const std::vector<MiroBoardSummary>& boards);
    void backToPick();

    std::optional<MiroBoardSummary> currentBoard() const;
    int startedCount() const;
    int finishedCount() const;
    int savedCount() const;
    std::vector<MiroBackupRecord> problemRecords() const;
    std::vector<MiroBoardSummary> unfinishedBoards() const;

signals:
    void stepChanged();
    void boardsChanged();
    void recordsChanged();
    void queueChanged();
    void pickedChanged();
    void wasCancelledChanged();
    void imageProgressChanged();
    void errorMessageChanged();
    void noticeChanged();
    void folderChanged();
    void tickedChanged();
    void searchChanged();
    void scopeChanged();

private:
    QCoro::Task<void> runBackup(QString folder);
    void imageProgressUpdated(const std::optional<MiroImageProgress>& progress);
    void recordUpdated(const MiroBackupRecord& record);
    const MiroBackupRecord* recordOf(const MiroBoardSummary& board) const;

    BackupWizardStep step_ = BackupWizardStep::welcome;
    std::vector<MiroBoardSummary> boards_;
    MiroSpaceGrouping grouping_;        // of boards_
    std::vector<QString> foldedTitles_; // case-folded, by position in boards_
    std::vector<QString> foldedSpaces_;
    Records records_;
    std::vector<MiroBoardSummary> queue_;
    std::vector<MiroBoardSummary> picked_;
    bool wasCancelled_ = false;
    std::optional<MiroImageProgress> imageProgress_;
    std::optional<QString> errorMessage_;
    std::optional<QString> notice_;
    std::optional<QString> folder_;
    std::set<QString> ticked_;
    QString search_;
    BoardScope scope_ = BoardScope::mine;
    bool isMiroInstalled_;
    std::shared_ptr<MiroBoardListing> listing_;
    MiroBackupRunner runner_;
    std::function<void()> onLibraryChange_;
    std::shared_ptr<ProcessActivity> activity_;
    std::shared_ptr<MiroCancellation> task_;
    std::shared_ptr<MiroCancellation> listingCancellation_;
    bool running_ = false;
};

} // namespace zuvo
