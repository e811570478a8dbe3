/*
 * Checks, row by row, the text that formatPlaybackTime gives for a number of seconds.
 */
#include "media/playback/playback_time.h"

#include <QtTest>
#include <limits>

using namespace Qt::StringLiterals;

class PlaybackTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formats_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0.0 << u"0:00"_s;
        // Cut off, not rounded: 59.99 rounded would read 1:00, a second not yet reached.
        QTest::newRow("fraction cut off") << 59.99 << u"0:59"_s;
        QTest::newRow("minutes") << 754.0 << u"12:34"_s;
        QTest::newRow("last second of the hour") << 3599.5 << u"59:59"_s;
        QTest::newRow("an hour") << 3600.0 << u"1:00:00"_s;
        // 3600 + 300 + 7 = 3907 seconds. Minutes get a leading zero once there are hours, while
        // below an hour they stand as they are.
        QTest::newRow("hours pad minutes") << 3600.0 + 5 * 60 + 7 << u"1:05:07"_s;
        QTest::newRow("long") << 100.0 * 3600 << u"100:00:00"_s;
        // Negative, undefined and infinite times all read as the start, so callers need not filter
        // them.
        QTest::newRow("negative") << -3.0 << u"0:00"_s;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"0:00"_s;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"0:00"_s;
    }
    void formats() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(kevora::formatPlaybackTime(seconds), text);
    }
};

QTEST_APPLESS_MAIN(PlaybackTimeTest)
#include "playback_time_test.moc"
