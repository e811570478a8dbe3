#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtGlobal>
#include <ctime>
#include <functional>

namespace kevora::bench {

/// Nanoseconds of processor time the calling thread has used.
inline qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// Runs the event loop until `done` holds (looked at every few milliseconds) or `timeoutMs`
/// passes; whether it held.
inline bool waitUntil(const std::function<bool()>& done, qint64 timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace kevora::bench
