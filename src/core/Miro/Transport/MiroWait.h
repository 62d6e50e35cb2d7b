#pragma once
// Waiting on the monotonic clock inside a download, cut short by cancellation.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace zuvo {

class MiroCancellation;

// Throws MiroTransportError::cancelled when cancelled before or during the wait.
QCoro::Task<void> waitCancellably(std::chrono::milliseconds delay, std::shared_ptr<MiroCancellation> cancellation);

} // namespace zuvo
