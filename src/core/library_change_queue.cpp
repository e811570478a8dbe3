/*
 * Chains changes through futures: each begin() waits on the one left by the call before, and
 * destroying a Turn finishes its own.
 */
#include "core/library_change_queue.h"

#include <QCoroFuture>
#include <utility>

namespace kevora {

LibraryChangeQueue::Turn::Turn(std::shared_ptr<QPromise<void>> done)
    : m_done(std::move(done)) {}

LibraryChangeQueue::Turn::~Turn() {
    // A moved-from Turn holds no promise and ends nothing.
    if (m_done)
        m_done->finish();
}

QCoro::Task<LibraryChangeQueue::Turn> LibraryChangeQueue::begin() {
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Swapped before waiting, so a call made meanwhile queues behind this one.
    const QFuture<void> before = std::exchange(m_lastDone, done->future());
    co_await before;
    co_return Turn(std::move(done));
}

} // namespace kevora
