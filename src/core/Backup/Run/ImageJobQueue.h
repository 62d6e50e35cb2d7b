#pragma once
// The stream from a backup's capture loop to its image pass: jobs wait in an
// unbounded queue, so sending never waits, and `changed` wakes the pass when a
// job arrives, the stream ends or the pass is to stop. Main thread only.
#include "core/Miro/Listing/MiroBoardSummary.h"
#include "core/Backup/Manifest/MiroBackupRecord.h"
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Model/BoardItem.h"

#include <QObject>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace zuvo {

struct ImageJob {
    MiroBoardSummary board;            // as listed for this run
    MiroBackupRecord record;           // as the capture loop last wrote it
    std::vector<ImageResource> images; // of the board's items, in item order
    QString bundle;                    // the bundle folder
};

class ImageJobQueue : public QObject {
    Q_OBJECT

public:
    ImageJobQueue();

    // A reader waits here; `changed` fires it, and the reader resumes from
    // the event loop, never inside the sender.
    MiroNotifier& arrivals() { return arrivals_; }
    void send(ImageJob job);
    void finish();
    bool isFinished() const { return finished_; }
    bool isEmpty() const { return jobs_.empty(); }
    // The oldest job; none while the queue is empty.
    std::optional<ImageJob> take();
    // Wakes a waiting reader without a job (for cancellation).
    void wake() { emit changed(); }

signals:
    void changed();

private:
    MiroNotifier arrivals_;
    std::deque<ImageJob> jobs_;
    bool finished_ = false;
};

} // namespace zuvo
