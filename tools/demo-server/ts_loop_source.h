#pragma once

#include "support/http/http_body_source.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <chrono>

namespace kevora::demo {

/// An endless MPEG-TS broadcast made of one recorded loop sent again and again. Each round moves
/// the loop's clock (PCR, PTS, DTS) on by the loop's length and keeps the continuity counters
/// running, so players see one unbroken stream rather than a jump back in time. After a few
/// seconds' head start it is paced at the recording's own rate, like live television.
class TsLoopSource : public test::HttpBodySource {
public:
    static constexpr qsizetype packetSize = 188;

    /// `loop` holds whole TS packets lasting `duration`, which is also the clock step per round.
    TsLoopSource(QByteArray loop, std::chrono::milliseconds duration,
                 std::chrono::milliseconds headStart = std::chrono::seconds(3));

    std::optional<qint64> size() const override { return std::nullopt; }
    std::optional<QByteArray> read(qint64 maxBytes) override;
    bool atEnd() const override { return false; }

private:
    qint64 bytesAllowedNow() const;
    void shiftPacket(char* packet, qint64 ticks);

    QByteArray m_loop;
    qint64 m_ticksPerRound;
    double m_bytesPerMs;
    qint64 m_headStartBytes;
    QElapsedTimer m_clock;
    qint64 m_sent = 0;
    QHash<int, quint8> m_continuity;
};

} // namespace kevora::demo
