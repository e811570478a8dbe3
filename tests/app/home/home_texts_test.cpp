// The texts the home screen computes: the clock and the signed-in line.
#include "app/home/home_controller.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora {

// Checks the two texts by calling HomeController directly, with no window or server. The clock
// tests pass a fixed date and time to a static function, so the results do not depend on when they
// run; the account test sets an account and reads the line back.
class HomeTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockText_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("expected");
        // Hours and days are treated differently: 9 is padded to 09, while day 7 stays a single
        // digit.
        QTest::newRow("morning") << QDateTime(QDate(2025, 3, 7), QTime(9, 5))
                                 << u"09:05   Mar 7, 2025"_s;
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0))
                                  << u"00:00   Jan 1, 2025"_s;
        // Seconds are cut off, not rounded: 23:59:59 stays 23:59 and the date does not move on.
        QTest::newRow("last minute of the year")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << u"23:59   Dec 31, 2024"_s;
        QTest::newRow("afternoon, no AM/PM")
            << QDateTime(QDate(2026, 7, 14), QTime(13, 30)) << u"13:30   Jul 14, 2026"_s;
    }

    void clockText() {
        QFETCH(QDateTime, at);
        QFETCH(QString, expected);
        QCOMPARE(HomeController::clockText(at), expected);
    }

    void clockIgnoresTheSystemLanguage() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = HomeController::clockText(QDateTime(QDate(2025, 5, 2), QTime(7, 1)));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave German as the default for later tests.
        QLocale::setDefault(before);
        QCOMPARE(text, u"07:01   May 2, 2025"_s);
    }

    void accountLine_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << u"alice"_s << u"Logged in : ALICE"_s;
        QTest::newRow("accents") << u"zoë.müller"_s << u"Logged in : ZOË.MÜLLER"_s;
        // Upper-casing may lengthen the name: six letters become seven here, so it cannot be done
        // letter by letter.
        QTest::newRow("sharp s expands") << u"straße"_s << u"Logged in : STRASSE"_s;
        QTest::newRow("greek") << u"σοφία"_s << u"Logged in : ΣΟΦΊΑ"_s;
    }

    void accountLine() {
        QFETCH(QString, username);
        QFETCH(QString, expected);
        HomeController home;
        home.setAccount(AccountValue(XtreamAccount(u"http://host"_s, username, u"pw"_s)));
        QCOMPARE(home.accountLine(), expected);
    }
};

} // namespace kevora

// No GUI application is needed, as nothing here opens a window.
QTEST_GUILESS_MAIN(kevora::HomeTextsTest)
#include "home_texts_test.moc"
