#pragma once
// The last part of the start-up repair, run once the library shows: finds
// the temporaries that interrupted writes left in the bundle folders away from
// the main thread (it reads every bundle folder, thousands in a large
// library, where such files are rare), then removes them through the library
// service. Only files last changed before the sweep was made go, so a save
// begun meanwhile keeps its own. Made, started and answered on the main thread.
#include "core/Library/LibraryService.h"
#include "core/Library/RepairProblem.h"

#include <QDateTime>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace zuvo {

class BundleTemporarySweep final : public QObject {
    Q_OBJECT

public:
    explicit BundleTemporarySweep(std::shared_ptr<LibraryService> service, QObject* parent = nullptr);
    // Waits for a search under way; its answer is dropped.
    ~BundleTemporarySweep() override;

    // Starts the search, once; `finished` follows.
    void start();
    bool isRunning() const { return running_; }

signals:
    // What could not be removed, for the user to be told.
    void finished(const std::vector<RepairProblem>& problems);

private:
    void found(const std::vector<QString>& paths);

    std::shared_ptr<LibraryService> service_;
    QDateTime before_;
    QThreadPool pool_;
    bool started_ = false;
    bool running_ = false;
};

} // namespace zuvo
