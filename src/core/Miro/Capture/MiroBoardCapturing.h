#pragma once
// Captures one Miro board: the clipboard HTML (with its "miro-data-v1" block)
// that selecting everything and copying on the board's page gives. Throws
// MiroBackupError, or MiroTransportError::cancelled when cancelled during a
// wait. Implemented by the web driver; one capture at a time.
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace zuvo {

class MiroCancellation;

class MiroBoardCapturing {
public:
    virtual ~MiroBoardCapturing() = default;
    virtual QCoro::Task<QString> captureBoard(QString boardID, std::shared_ptr<MiroCancellation> cancellation) = 0;
};

} // namespace zuvo
