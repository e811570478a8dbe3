#include "core/store/store_worker.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace kevora {
namespace {

void drainAtQuit() {
    StoreWorker::drain(StoreWorker::quitLimit);
}

QThreadPool& pool() {
    // Made once and never destroyed: destroying a pool waits without limit for its work, and a
    // keyring that hangs must not hold the process at exit. Quitting drains it, bounded.
    static QThreadPool* const made = [] {
        auto* threads = new QThreadPool;
        threads->setObjectName(QStringLiteral("kevora store"));
        threads->setMaxThreadCount(1);
        // The application's own end: with its event loop gone, only the queued work is left.
        qAddPostRoutine(drainAtQuit);
        return threads;
    }();
    return *made;
}

} // namespace

void StoreWorker::post(std::function<void()> work) {
    pool().start(std::move(work));
}

bool StoreWorker::drain(std::chrono::milliseconds limit) {
    return pool().waitForDone(static_cast<int>(limit.count()));
}

} // namespace kevora
