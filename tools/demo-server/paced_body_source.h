#pragma once

#include "support/http/http_body_source.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

namespace kevora::demo {

/// The sending rate of a slow line, shared by every answer that goes over it: a token bucket
/// that grants bytes as time passes, with a burst of a twentieth of a second at most.
class SendingRate {
public:
    explicit SendingRate(double bytesPerSecond);

    /// How many of `wanted` bytes may go now (0: none yet); those are counted as sent.
    qint64 take(qint64 wanted);

private:
    double m_bytesPerSecond;
    double m_burst;
    double m_allowance;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
};

/// A fixed body sent no faster than a shared rate allows. With `announceSize` off, no
/// Content-Length is sent and the body ends when the connection closes, as a panel that writes
/// its answer as it goes does.
class PacedBodySource : public test::HttpBodySource {
public:
    PacedBodySource(QByteArray body, std::shared_ptr<SendingRate> rate, bool announceSize);

    std::optional<qint64> size() const override;
    std::optional<QByteArray> read(qint64 maxBytes) override;
    bool atEnd() const override { return m_sent >= m_body.size(); }

private:
    QByteArray m_body;
    std::shared_ptr<SendingRate> m_rate;
    bool m_announceSize;
    qsizetype m_sent = 0;
};

} // namespace kevora::demo
