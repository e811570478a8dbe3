/*
 * Plays a short MPEG-TS recording as an endless live stream, at the speed of its own duration.
 * read() hands out as many whole packets as the elapsed time allows, and shiftPacket() rewrites
 * each copy so that clocks and continuity counters run on from round to round. m_sent counts the
 * bytes of all rounds and gives both the round and the place in the loop. The stored loop itself
 * is not altered by reading.
 */
#include "ts_loop_source.h"

#include <algorithm>

namespace kevora::demo {
namespace {

constexpr quint8 syncByte = 0x47;
constexpr qint64 clockWrap = qint64(1) << 33; // PCR base, PTS and DTS count 33 bits of 90 kHz

quint8 byteAt(const char* p, int i) {
    return static_cast<quint8>(p[i]);
}

/// A PTS or DTS field: 33 bits spread over five bytes between marker bits.
qint64 readTimestamp(const char* p) {
    // The five bytes carry 3, 8, 7, 8 and 7 bits of the value, highest first.
    return (qint64((byteAt(p, 0) >> 1) & 0x07) << 30) | (qint64(byteAt(p, 1)) << 22) |
           (qint64(byteAt(p, 2) >> 1) << 15) | (qint64(byteAt(p, 3)) << 7) |
           (qint64(byteAt(p, 4)) >> 1);
}

void writeTimestamp(char* p, qint64 value) {
    // Mask 0xF1 keeps the four prefix bits and the marker bit around the top three value bits.
    p[0] = char((byteAt(p, 0) & 0xF1) | (((value >> 30) & 0x07) << 1));
    p[1] = char((value >> 22) & 0xFF);
    p[2] = char((((value >> 15) & 0x7F) << 1) | 1);
    p[3] = char((value >> 7) & 0xFF);
    p[4] = char(((value & 0x7F) << 1) | 1);
}

/// A PCR's 33-bit base; its 9-bit extension (27 MHz remainder) stays as it is.
void shiftPcr(char* p, qint64 ticks) {
    qint64 base = (qint64(byteAt(p, 0)) << 25) | (qint64(byteAt(p, 1)) << 17) |
                  (qint64(byteAt(p, 2)) << 9) | (qint64(byteAt(p, 3)) << 1) |
                  (qint64(byteAt(p, 4)) >> 7);
    base = (base + ticks) % clockWrap;
    p[0] = char((base >> 25) & 0xFF);
    p[1] = char((base >> 17) & 0xFF);
    p[2] = char((base >> 9) & 0xFF);
    p[3] = char((base >> 1) & 0xFF);
    p[4] = char(((base & 1) << 7) | (byteAt(p, 4) & 0x7F));
}

} // namespace

TsLoopSource::TsLoopSource(QByteArray loop, std::chrono::milliseconds duration,
                           std::chrono::milliseconds headStart)
    : m_loop(std::move(loop))
    , m_ticksPerRound(duration.count() * 90)
    , m_bytesPerMs(duration.count() > 0 ? double(m_loop.size()) / double(duration.count()) : 0)
    , m_headStartBytes(qint64(m_bytesPerMs * double(headStart.count()))) {
    // Whole packets only, so that read() starts each copy on a packet boundary in every round.
    m_loop.truncate(m_loop.size() / packetSize * packetSize);
}

// A 1,600,000-byte loop of 16,000 ms allows 100 bytes per ms; with a head start of 2,000 ms,
// 700,000 bytes may be out after five seconds.
qint64 TsLoopSource::bytesAllowedNow() const {
    return m_headStartBytes + qint64(m_bytesPerMs * double(m_clock.elapsed()));
}

std::optional<QByteArray> TsLoopSource::read(qint64 maxBytes) {
    // nullopt means there is nothing to play at all, while the empty array below means that no
    // whole packet is due yet.
    if (m_loop.isEmpty() || m_bytesPerMs <= 0)
        return std::nullopt;
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 room = std::min(maxBytes, bytesAllowedNow() - m_sent);
    const qint64 packets = room / packetSize;
    if (packets <= 0)
        return QByteArray();
    QByteArray out(packets * packetSize, Qt::Uninitialized);
    for (qint64 i = 0; i < packets; ++i) {
        // With 16,000 ms per round, round 2 adds 2 * 1,440,000 ticks to the recorded times.
        const qint64 round = m_sent / m_loop.size();
        const qint64 at = m_sent % m_loop.size();
        char* packet = out.data() + i * packetSize;
        std::copy_n(m_loop.constData() + at, packetSize, packet);
        shiftPacket(packet, round * m_ticksPerRound % clockWrap);
        m_sent += packetSize;
    }
    return out;
}

void TsLoopSource::shiftPacket(char* packet, qint64 ticks) {
    if (byteAt(packet, 0) != syncByte)
        return;
    const int pid = ((byteAt(packet, 1) & 0x1F) << 8) | byteAt(packet, 2);
    const bool unitStart = byteAt(packet, 1) & 0x40;
    const int adaptation = (byteAt(packet, 3) >> 4) & 0x03;
    const bool hasPayload = adaptation & 0x01;

    // Counters run on across rounds: the loop's last packet and the next round's first are
    // neighbours, and a gap would read as lost packets.
    const auto counter = m_continuity.find(pid);
    // The first packet of a PID keeps its recorded counter. Later ones count on modulo 16, so 15
    // is followed by 0, and packets without payload repeat the last value.
    quint8 continuity = byteAt(packet, 3) & 0x0F;
    if (counter != m_continuity.end())
        continuity = hasPayload ? quint8((*counter + 1) & 0x0F) : *counter;
    m_continuity.insert(pid, continuity);
    packet[3] = char((byteAt(packet, 3) & 0xF0) | continuity);

    int payload = 4;
    if (adaptation & 0x02) {
        const int length = byteAt(packet, 4);
        const bool hasPcr = length > 0 && (byteAt(packet, 5) & 0x10);
        // Seven bytes are the flags and the six-byte PCR.
        if (hasPcr && length >= 7)
            shiftPcr(packet + 6, ticks);
        payload = 5 + length;
    }
    // A PES header at the start of a unit: 00 00 01, stream id, length, flags, then PTS/DTS.
    if (!hasPayload || !unitStart || payload + 19 > packetSize)
        return;
    const char* pes = packet + payload;
    if (byteAt(pes, 0) != 0 || byteAt(pes, 1) != 0 || byteAt(pes, 2) != 1)
        return;
    // 2 means a PTS alone, 3 a PTS followed by a DTS; both move by the same ticks, which keeps
    // their distance.
    const int timestamps = byteAt(pes, 7) >> 6;
    if (timestamps & 0x02)
        writeTimestamp(packet + payload + 9, (readTimestamp(pes + 9) + ticks) % clockWrap);
    if (timestamps == 0x03)
        writeTimestamp(packet + payload + 14, (readTimestamp(pes + 14) + ticks) % clockWrap);
}

} // namespace kevora::demo
