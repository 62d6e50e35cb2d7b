/*
 * Hands jobs over in the order they were sent. Both send and finish change the state before they
 * signal, so a woken reader finds the job or the end.
 */
#include "core/Backup/Run/ImageJobQueue.h"

namespace zuvo {

ImageJobQueue::ImageJobQueue() { connect(this, &ImageJobQueue::changed, &arrivals_, &MiroNotifier::fire); }

void ImageJobQueue::send(ImageJob job)
{
    jobs_.push_back(std::move(job));
    emit changed();
}

void ImageJobQueue::finish()
{
    finished_ = true;
    emit changed();
}

std::optional<ImageJob> ImageJobQueue::take()
{
    if (jobs_.empty())
        return std::nullopt;
    ImageJob job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

} // namespace zuvo
