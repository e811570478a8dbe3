// Leaving the player screen from the keyboard, in the app's own root on the X display: Escape
// and Backspace go back, and in full screen Escape first leaves full screen.
#include "media/mpv/mpv_core.h"
#include "support/app/app_window.h"
#include "support/media/player_window.h"
#include "support/test_http_server.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kevora::MpvCore;
using kevora::test::AppWindow;
using kevora::test::startTimeout;

class PlayerKeysTest : public QObject {
    Q_OBJECT

    /// Opens the player on top of the sign-in screen, as a calling screen does.
    void openPlayer(AppWindow& app) {
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        // A stream that is not there: the screen stays with its black picture.
        QVERIFY(
            app.openRoute(u"player"_s, {{u"title"_s, u"Nothing to see"_s},
                                        {u"url"_s, m_server.url(u"/live/viewer/pw/404.ts"_s)}}));
        QVERIFY(app.waitForScreen(u"playerScreen"_s));
        QTRY_VERIFY(app.find(u"videoView"_s)->hasActiveFocus());
    }

    kevora::test::TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        kevora::test::prepareAppEnvironment();
        kevora::test::prepareMediaLibrary();
    }

    void cleanup() { QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout); }

    void aKeyGoesBack_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    }

    void aKeyGoesBack() {
        QFETCH(int, key);
        AppWindow app;
        openPlayer(app);
        app.pressKey(Qt::Key(key));
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        QCOMPARE(app.depth(), 1);
    }

    void escapeLeavesFullScreenFirst() {
        AppWindow app;
        openPlayer(app);
        app.pressKey(Qt::Key_F);
        QTRY_COMPARE(app.view().visibility(), QWindow::FullScreen);
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(app.view().visibility(), QWindow::Windowed);
        QTest::qWait(100);
        QCOMPARE(app.currentScreen()->objectName(), u"playerScreen"_s);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
    }

    void backspaceLeavesFromFullScreen() {
        AppWindow app;
        app.view().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&app.view()));
        openPlayer(app);
        app.pressKey(Qt::Key_F);
        QTRY_COMPARE(app.view().visibility(), QWindow::FullScreen);
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        QTRY_COMPARE(app.view().visibility(), QWindow::Windowed);
    }
};

QTEST_MAIN(PlayerKeysTest)
#include "player_keys_test.moc"
