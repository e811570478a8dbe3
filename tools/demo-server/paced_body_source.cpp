/*
 * Hands out a body in pieces, each as large as the shared token bucket allows at that moment.
 */
#include "paced_body_source.h"

#include <algorithm>

namespace kevora::demo {

// At 100000 bytes per second the burst is 5000; at 8000 it would be 400 and is raised to 1024. The
// bucket starts full, so the first bytes leave at once.
SendingRate::SendingRate(double bytesPerSecond)
    : m_bytesPerSecond(bytesPerSecond)
    , m_burst(std::max(bytesPerSecond / 20, 1024.0))
    , m_allowance(m_burst) {
    m_clock.start();
}

qint64 SendingRate::take(qint64 wanted) {
    const qint64 now = m_clock.nsecsElapsed();
    m_allowance = std::min(m_burst, m_allowance + double(now - m_lastNs) * m_bytesPerSecond / 1e9);
    m_lastNs = now;
    // Rounds down, and the fraction stays in the allowance, so frequent small calls lose nothing.
    const qint64 granted = std::min(wanted, qint64(m_allowance));
    m_allowance -= double(granted);
    return std::max<qint64>(granted, 0);
}

PacedBodySource::PacedBodySource(QByteArray body, std::shared_ptr<SendingRate> rate,
                                 bool announceSize)
    : m_body(std::move(body))
    , m_rate(std::move(rate))
    , m_announceSize(announceSize) {}

std::optional<qint64> PacedBodySource::size() const {
    if (!m_announceSize)
        return std::nullopt;
    return m_body.size();
}

std::optional<QByteArray> PacedBodySource::read(qint64 maxBytes) {
    const qint64 left = m_body.size() - m_sent;
    const qint64 granted =
        m_rate ? m_rate->take(std::min(maxBytes, left)) : std::min(maxBytes, left);
    // May be empty while the bucket is; atEnd() tells that apart from the end.
    const QByteArray part = m_body.sliced(m_sent, granted);
    m_sent += granted;
    return part;
}

} // namespace kevora::demo
