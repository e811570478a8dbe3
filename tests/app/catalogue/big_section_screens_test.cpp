// "ALL" of a section whose single answer the demo server cuts short, over a slow line: the
// channel list and the movie grid count the categories while they load, then show every item.
// Screenshots of both (screenshots/big_section_*.png) for people to look at.
//
// KEVORA_BIG_SECTION_SERVER_ARGS replaces the demo server's options, for a run by hand against a
// huge catalogue, e.g. "--items 300000 --cut-sections-after 48M --rate 20mbit".
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/demo_server_process.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

class BigSectionScreensTest : public QObject {
    Q_OBJECT

    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER),
                               DemoServerProcess::Log::Discarded};
    int m_items = 0;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        // A few thousand channels in 50 categories; the single answer ends after 64 KiB, and the
        // line is slow enough for the count to be seen.
        QStringList arguments{u"--items"_s, u"4000"_s,   u"--cut-sections-after"_s,
                              u"64K"_s,     u"--rate"_s, u"400000"_s};
        const QString custom = qEnvironmentVariable("KEVORA_BIG_SECTION_SERVER_ARGS");
        if (!custom.isEmpty())
            arguments = custom.split(u' ', Qt::SkipEmptyParts);
        m_items = arguments.value(arguments.indexOf(u"--items"_s) + 1).toInt();
        QVERIFY2(m_server.start(arguments +
                                    QStringList{u"--cache"_s, QStringLiteral(KEVORA_DEMO_STREAMS)},
                                240000),
                 qPrintable(m_server.errorText()));
    }

    void allOfACutSectionComesCategoryByCategory_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("list");
        QTest::newRow("live") << u"liveTvTile"_s << u"liveTvScreen"_s << u"channelList"_s;
        QTest::newRow("movies") << u"moviesTile"_s << u"moviesScreen"_s << u"posterGridView"_s;
    }

    void allOfACutSectionComesCategoryByCategory() {
        QFETCH(QString, tile);
        QFETCH(QString, screen);
        QFETCH(QString, list);
        AppWindow app({1280, 720});
        QVERIFY(app.signIn(demoAccount(m_server)));
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->property("count").toInt() > 2);
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->hasActiveFocus());
        // "ALL" is the first entry.
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(screen));

        // Some categories done, not all.
        const QRegularExpression midWay(u"^Loading categories\u2026 [1-9]\\d* of \\d+$"_s);
        QQuickItem* progress = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((progress = onScreen(app, u"stateProgress"_s)) &&
                                     progress->isVisible() &&
                                     midWay.match(progress->property("text").toString()).hasMatch(),
                                 120000);
        app.saveScreenshot(u"big_section_"_s + QString::fromLatin1(QTest::currentDataTag()) +
                           u"_progress"_s);

        QQuickItem* items = onScreen(app, list);
        QVERIFY(items != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(items->property("count").toInt(), m_items, 600000);
        QVERIFY(!progress->isVisible());
        app.moveMouseAway();
        QTest::qWait(1500);
        app.saveScreenshot(u"big_section_"_s + QString::fromLatin1(QTest::currentDataTag()) +
                           u"_loaded"_s);
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::BigSectionScreensTest)
#include "big_section_screens_test.moc"
