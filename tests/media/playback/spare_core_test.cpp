// The core a player keeps aside for its next channel step, over a stand-in for the cores at rest
// that lets a core come to rest at a chosen look: how often it looks, when it has one made, and
// that it hands a core over only once a video output is ready to draw it. The cores are real but
// never play; no display is needed.
#include "media/mpv/mpv_core.h"
#include "media/playback/spare_core.h"
#include "media/qml/media_module.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace kevora::test {
namespace {

constexpr int never = -1;

/// Cores at rest as the test lets them come, and what the spare asked of them.
struct StandInRest {
    /// The core that comes to rest at look `restsAtLook` (counted from 1).
    std::shared_ptr<MpvCore> core;
    int restsAtLook = never;
    int looks = 0;
    int made = 0;
    int madeAtLook = never;
    qint64 madeAfterMs = 0;
    QElapsedTimer clock{};

    SpareCore::Source source() {
        clock.start();
        return {[this]() -> std::shared_ptr<MpvCore> {
                    ++looks;
                    return looks == restsAtLook ? core : nullptr;
                },
                [this] {
                    if (made++ == 0) {
                        madeAtLook = looks;
                        madeAfterMs = clock.elapsed();
                    }
                }};
    }
};

class SpareCoreTest : public QObject {
    Q_OBJECT

    std::shared_ptr<MpvCore> m_cores[2];

    /// Waits three looks' time: a spare that still looks has looked again by then.
    static void waitSomeLooks() { QTest::qWait(150); }

private Q_SLOTS:
    void initTestCase() {
        MediaModule::ensureInitialized();
        const QList<MpvOption> options =
            MpvCore::silentOptions() + QList<MpvOption>{{"vo", "null"}, {"ao", "null"}};
        for (auto& core : m_cores) {
            core = MpvCore::acquire(options);
            QVERIFY(core);
        }
    }

    void looksUntilOneRestsAndHasOneMadeWhenNoneDoes_data() {
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<int>("restsAtLook");
        QTest::addColumn<int>("madeAtLook");
        QTest::newRow("prepared, one rests") << false << 1 << never;
        QTest::newRow("prepared, none rests yet") << false << 4 << 1;
        QTest::newRow("after a step, the core left rests again") << true << 5 << never;
        QTest::newRow("after a step, none rests within a second") << true << 23 << 21;
    }
    void looksUntilOneRestsAndHasOneMadeWhenNoneDoes() {
        QFETCH(bool, afterStep);
        QFETCH(int, restsAtLook);
        QFETCH(int, madeAtLook);
        StandInRest rest{m_cores[0], restsAtLook};
        SpareCore spare(rest.source());
        QSignalSpy changed(&spare, &SpareCore::changed);
        afterStep ? spare.lookAfterStep() : spare.prepare();
        QTRY_COMPARE_WITH_TIMEOUT(spare.core(), m_cores[0], 10000);
        QCOMPARE(rest.looks, restsAtLook);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rest.madeAtLook, madeAtLook);
        QCOMPARE(rest.made, madeAtLook == never ? 0 : 1);
        // A look every 50 ms, which a coarse timer may fire up to 5 % early.
        if (madeAtLook != never)
            QVERIFY2(rest.madeAfterMs >= (madeAtLook - 1) * 47,
                     qPrintable(QString::number(rest.madeAfterMs)));
        waitSomeLooks();
        QCOMPARE(rest.looks, restsAtLook);
    }

    void asksNothingMoreWhileLookingOrKeepingOne() {
        StandInRest rest{m_cores[0], 3};
        SpareCore spare(rest.source());
        spare.lookAfterStep();
        // Still waiting for the core a step left: no core is made at once.
        spare.prepare();
        QCOMPARE(rest.looks, 1);
        QCOMPARE(rest.made, 0);
        QTRY_COMPARE(spare.core(), m_cores[0]);
        spare.prepare();
        spare.lookAfterStep();
        waitSomeLooks();
        QCOMPARE(rest.looks, 3);
        QCOMPARE(rest.made, 0);
    }

    void handsOverOnlyWhenItsOutputIsReady() {
        StandInRest rest{m_cores[0], 2};
        SpareCore spare(rest.source());
        QSignalSpy changed(&spare, &SpareCore::changed);
        // An output ready before there is a core is not one for the core that comes.
        spare.setOutputReady(true);
        spare.prepare();
        QTRY_COMPARE(spare.core(), m_cores[0]);
        QVERIFY(!spare.isReady());
        int starts = 0;
        const auto start = [&](std::shared_ptr<MpvCore> core) {
            ++starts;
            QCOMPARE(core, m_cores[0]);
            // Already let go when the next stream starts on it, and told only afterwards.
            QVERIFY(!spare.core());
            QVERIFY(!spare.isReady());
            QCOMPARE(changed.count(), 1);
        };
        QVERIFY(!spare.handOver(start));
        QCOMPARE(starts, 0);
        QCOMPARE(spare.core(), m_cores[0]);

        spare.setOutputReady(true);
        QVERIFY(spare.isReady());
        spare.setOutputReady(false);
        QVERIFY(!spare.isReady());
        spare.setOutputReady(true);
        QVERIFY(spare.handOver(start));
        QCOMPARE(starts, 1);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!spare.core());

        // The next core needs its own output made ready.
        rest.core = m_cores[1];
        rest.restsAtLook = rest.looks + 1;
        spare.lookAfterStep();
        QCOMPARE(spare.core(), m_cores[1]);
        QVERIFY(!spare.isReady());
        QVERIFY(!spare.handOver(start));
    }

    void releaseStopsLookingAndLetsGo() {
        StandInRest rest{m_cores[0], never};
        SpareCore spare(rest.source());
        QSignalSpy changed(&spare, &SpareCore::changed);
        spare.prepare();
        QTRY_VERIFY(rest.looks >= 2);
        spare.release();
        const int looks = rest.looks;
        waitSomeLooks();
        QCOMPARE(rest.looks, looks);
        QCOMPARE(changed.count(), 0);

        rest.restsAtLook = rest.looks + 1;
        spare.prepare();
        QCOMPARE(spare.core(), m_cores[0]);
        spare.setOutputReady(true);
        spare.release();
        QVERIFY(!spare.core());
        QVERIFY(!spare.isReady());
        QCOMPARE(changed.count(), 2);
    }
};

} // namespace
} // namespace kevora::test

QTEST_GUILESS_MAIN(kevora::test::SpareCoreTest)
#include "spare_core_test.moc"
