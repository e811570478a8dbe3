/*
 * Delivers a job's image at most once, whichever thread finishes it first.
 */
#include "app/images/remote_image_job.h"

namespace kevora {

void RemoteImageJob::finish(QImage image) {
    if (m_finished.exchange(true, std::memory_order_acq_rel))
        return;
    m_deliver(std::move(image));
}

} // namespace kevora
