/*
 * Keeps at most one resting core for the next channel step. prepare() and lookAfterStep() both go
 * through lookFor(), which looks at once and then lets the timer repeat look() until a core turns
 * up. handOver() gives that core away and release() drops it; neither starts a new search by
 * itself.
 */
#include "media/playback/spare_core.h"

#include <utility>

namespace kevora {

namespace {

constexpr int lookIntervalMs = 50;
// Twenty looks, a second: the core a step has just left stops in the background and rests again
// well within it.
constexpr int looksAfterStep = 20;

} // namespace

SpareCore::SpareCore(const QList<MpvOption>& options, QObject* parent)
    : SpareCore(Source{[options] { return MpvCore::acquireResting(options); },
                       [options] {
                           MpvCore::prepareResting(options);
                       }},
                parent) {}

SpareCore::SpareCore(Source source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source)) {
    m_timer.setInterval(lookIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SpareCore::look);
}

void SpareCore::setOutputReady(bool ready) {
    // A report made while no core is kept is stored as false, so the next core cannot inherit it.
    m_outputReady = ready && m_core;
}

void SpareCore::prepare() {
    lookFor(0);
}

void SpareCore::lookAfterStep() {
    lookFor(looksAfterStep);
}

void SpareCore::lookFor(int looksBeforeMaking) {
    if (m_core || m_timer.isActive())
        return;
    m_looksBeforeMaking = looksBeforeMaking;
    look();
    if (!m_core)
        m_timer.start();
}

// Started with 0, the first look asks for a core; with 20, the twenty-first does, 20 × 50 ms in.
// The count then rests at -1, so later looks don't ask again.
void SpareCore::look() {
    m_core = m_source.takeResting();
    if (m_core) {
        m_timer.stop();
        Q_EMIT changed();
    } else if (m_looksBeforeMaking >= 0 && m_looksBeforeMaking-- == 0) {
        m_source.makeResting();
    }
}

bool SpareCore::handOver(const std::function<void(std::shared_ptr<MpvCore>)>& start) {
    if (!isReady())
        return false;
    m_outputReady = false;
    // core() is already null while `start` runs.
    start(std::exchange(m_core, nullptr));
    Q_EMIT changed();
    return true;
}

void SpareCore::release() {
    m_timer.stop();
    m_outputReady = false;
    if (std::exchange(m_core, nullptr))
        Q_EMIT changed();
}

} // namespace kevora
