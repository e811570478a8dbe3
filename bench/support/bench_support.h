#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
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

/// The gaps between runs of a timer on the calling thread's event loop: how long each lasted on
/// the wall clock, and how much processor time the thread used in it. A long gap is time the
/// thread could neither draw nor take input; a long gap with little work is the thread waiting
/// (for the disk, for the render thread to take a frame, or for a processor on a loaded machine).
class EventLoopGaps {
public:
    struct Gap {
        qint64 end = 0; ///< ns on the clock given to start()
        qint64 wall = 0;
        qint64 work = 0;
    };

    /// Ticks every `intervalMs` milliseconds; 0 ticks on every pass of the event loop.
    explicit EventLoopGaps(int intervalMs) {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(intervalMs);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }

    /// Forgets the gaps so far and goes on (or starts) ticking, timing on `clock`.
    void start(const QElapsedTimer& clock) {
        m_clock = clock;
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNs();
        m_gaps.clear();
        m_ticker.start();
    }

    /// Closes the gap still open now, so that it counts too.
    void close() { tick(); }

    void stop() {
        tick();
        m_ticker.stop();
    }

    /// The longest gap on the wall clock, with the work in it.
    Gap longest() const {
        Gap longest;
        for (const Gap& gap : m_gaps)
            if (gap.wall > longest.wall)
                longest = gap;
        return longest;
    }

    /// The longest gap that overlaps [from, to) ns on the clock, in milliseconds: on the wall
    /// clock, or in the thread's work.
    double longestMs(qint64 from, qint64 to, bool work = false) const {
        qint64 longest = 0;
        for (const Gap& gap : m_gaps)
            if (gap.end >= from && gap.end - gap.wall < to)
                longest = std::max(longest, work ? gap.work : gap.wall);
        return double(longest) / 1e6;
    }

    /// Every gap longer than `thresholdMs` on the wall clock: when it ended, and the work in it.
    QString longGaps(double thresholdMs) const {
        QStringList shown;
        for (const Gap& gap : m_gaps)
            if (double(gap.wall) / 1e6 > thresholdMs)
                shown.append(QStringLiteral("%1 ms (work %2) ending at %3")
                                 .arg(double(gap.wall) / 1e6, 0, 'f', 1)
                                 .arg(double(gap.work) / 1e6, 0, 'f', 1)
                                 .arg(double(gap.end) / 1e6, 0, 'f', 1));
        return shown.join(QStringLiteral(", "));
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_gaps.append({now, now - m_last, cpu - m_lastCpu});
        m_last = now;
        m_lastCpu = cpu;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    QList<Gap> m_gaps;
};

} // namespace kevora::bench
