#include "ts_loop_source.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;
using kevora::demo::TsLoopSource;

namespace {

constexpr qsizetype packetSize = TsLoopSource::packetSize;
constexpr int pid = 0x100;
constexpr qint64 firstPts = 126000;
constexpr qint64 firstPcr = 120000;
constexpr int firstContinuity = 14; // wraps past 15 within the first round

void putTimestamp(char* p, int prefix, qint64 value) {
    p[0] = char((prefix << 4) | (((value >> 30) & 0x07) << 1) | 1);
    p[1] = char((value >> 22) & 0xFF);
    p[2] = char((((value >> 15) & 0x7F) << 1) | 1);
    p[3] = char((value >> 7) & 0xFF);
    p[4] = char(((value & 0x7F) << 1) | 1);
}

qint64 timestampAt(const char* p) {
    const auto b = [p](int i) {
        return qint64(static_cast<quint8>(p[i]));
    };
    return (((b(0) >> 1) & 0x07) << 30) | (b(1) << 22) | ((b(2) >> 1) << 15) | (b(3) << 7) |
           (b(4) >> 1);
}

qint64 pcrAt(const char* p) {
    const auto b = [p](int i) {
        return qint64(static_cast<quint8>(p[i]));
    };
    return (b(0) << 25) | (b(1) << 17) | (b(2) << 9) | (b(3) << 1) | (b(4) >> 7);
}

/// Three packets of one stream: a PCR and a PES start with PTS and DTS; plain payload; a PES
/// start with a PTS alone.
QByteArray syntheticLoop() {
    QByteArray loop(3 * packetSize, char(0xFF));
    for (int i = 0; i < 3; ++i) {
        char* p = loop.data() + i * packetSize;
        p[0] = 0x47;
        p[1] = char((i != 1 ? 0x40 : 0x00) | (pid >> 8));
        p[2] = char(pid & 0xFF);
        p[3] = char((i == 0 ? 0x30 : 0x10) | ((firstContinuity + i) & 0x0F));
    }
    char* first = loop.data();
    first[4] = 7;    // adaptation field length
    first[5] = 0x10; // PCR present
    first[6] = char(firstPcr >> 25);
    first[7] = char(firstPcr >> 17);
    first[8] = char(firstPcr >> 9);
    first[9] = char(firstPcr >> 1);
    first[10] = char(((firstPcr & 1) << 7) | 0x7E);
    first[11] = 0;
    char* pes = first + 12;
    const char header[] = {0, 0, 1, char(0xE0), 0, 0, char(0x80), char(0xC0), 10};
    std::copy(std::begin(header), std::end(header), pes);
    putTimestamp(pes + 9, 3, firstPts);
    putTimestamp(pes + 14, 1, firstPts - 3600);
    char* audio = loop.data() + 2 * packetSize + 4;
    const char audioHeader[] = {0, 0, 1, char(0xC0), 0, 0, char(0x80), char(0x80), 5};
    std::copy(std::begin(audioHeader), std::end(audioHeader), audio);
    putTimestamp(audio + 9, 2, firstPts + 1920);
    return loop;
}

} // namespace

class TestTsLoopSource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void movesTheClockOnEveryRound();
    void pacesAfterTheHeadStart();
};

void TestTsLoopSource::movesTheClockOnEveryRound() {
    const QByteArray loop = syntheticLoop();
    // 100 ms per round is 9000 ticks of 90 kHz; a long head start sends at once.
    TsLoopSource source(loop, 100ms, 1h);
    QVERIFY(!source.size());
    const std::optional<QByteArray> sent = source.read(3 * loop.size());
    QVERIFY(sent);
    QCOMPARE(sent->size(), 3 * loop.size());
    QVERIFY(!source.atEnd());
    for (int round = 0; round < 3; ++round) {
        const qint64 shift = round * 9000;
        const char* first = sent->constData() + round * loop.size();
        QCOMPARE(pcrAt(first + 6), firstPcr + shift);
        QCOMPARE(static_cast<quint8>(first[10]) & 0x7F, 0x7E); // the PCR extension stays
        QCOMPARE(timestampAt(first + 12 + 9), firstPts + shift);
        QCOMPARE(timestampAt(first + 12 + 14), firstPts - 3600 + shift);
        QCOMPARE(timestampAt(first + 2 * packetSize + 4 + 9), firstPts + 1920 + shift);
        // Everything but the clock and the counters is the loop as recorded.
        QCOMPARE(QByteArrayView(first + 2 * packetSize + 20, packetSize - 20),
                 QByteArrayView(loop.constData() + 2 * packetSize + 20, packetSize - 20));
    }
    // Continuity counters run on across rounds instead of jumping back.
    for (int i = 0; i < 9; ++i) {
        const char* packet = sent->constData() + i * packetSize;
        QCOMPARE(static_cast<quint8>(packet[3]) & 0x0F, (firstContinuity + i) & 0x0F);
    }
}

void TestTsLoopSource::pacesAfterTheHeadStart() {
    // Thirty packets per second and no head start: nothing can go at once, and later no more
    // than the time passed allows.
    const QByteArray loop = syntheticLoop().repeated(10);
    TsLoopSource source(loop, 1s, 0ms);
    QElapsedTimer clock;
    clock.start();
    const std::optional<QByteArray> first = source.read(1 << 20);
    QVERIFY(first);
    QCOMPARE(first->size(), 0);
    QTest::qWait(300);
    const std::optional<QByteArray> later = source.read(1 << 20);
    const qint64 allowed = clock.elapsed() * loop.size() / 1000;
    QVERIFY(later);
    QVERIFY(later->size() >= packetSize);
    QVERIFY(later->size() <= allowed);
    QCOMPARE(later->size() % packetSize, 0);
}

QTEST_GUILESS_MAIN(TestTsLoopSource)
#include "ts_loop_source_test.moc"
