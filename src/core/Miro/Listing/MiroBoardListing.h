#pragma once
// Lists every board of the signed-in Miro account. Throws MiroBackupError, the
// listing's DecodingError, or MiroTransportError::cancelled when cancelled
// during a wait. Implemented by the web driver.
#include "core/Miro/Listing/MiroBoardSummary.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace zuvo {

class MiroCancellation;

class MiroBoardListing {
public:
    virtual ~MiroBoardListing() = default;
    virtual QCoro::Task<std::vector<MiroBoardSummary>> listBoards(std::shared_ptr<MiroCancellation> cancellation) = 0;
};

} // namespace zuvo
