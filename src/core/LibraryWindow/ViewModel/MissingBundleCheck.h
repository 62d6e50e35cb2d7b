#pragma once
// Finds, away from the main thread, which boards lack their board.json, so that
// a reload of a large library never waits on thousands of file tests. One check
// runs at a time on a thread of its own; asking while one runs keeps only the
// latest request, which starts when the running one has reported. Each report
// names the ids it checked, so that the caller can tell an answer for boards
// it no longer lists. Made, asked and answered on the main thread.
#include "core/Model/Files/BoardStore.h"

#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QUuid>

#include <optional>
#include <vector>

namespace zuvo {

class MissingBundleCheck final : public QObject {
    Q_OBJECT

public:
    explicit MissingBundleCheck(BoardStore::MissingBoardsTest test, QObject* parent = nullptr);
    // Waits for a check under way; its report is dropped.
    ~MissingBundleCheck() override;

    void request(std::vector<QUuid> ids);
    // A check runs or waits to run.
    bool isBusy() const { return running_; }

signals:
    // The ids one check tested and those of them whose board.json was absent.
    void checked(const std::vector<QUuid>& ids, const QSet<QUuid>& missing);

private:
    void start(std::vector<QUuid> ids);
    void finished(const std::vector<QUuid>& ids, const QSet<QUuid>& missing);

    BoardStore::MissingBoardsTest test_;
    QThreadPool pool_;
    bool running_ = false;
    std::optional<std::vector<QUuid>> pending_;
};

} // namespace zuvo
