// Real pixels on the OpenGL scene graph (X display): writes PNGs of the favorites and recent
// screens, full and empty, for people to look at, and checks the colours that only real
// rendering shows.
#include "support/app/app_window.h"
#include "support/panel_api.h"
#include "support/personal_lists.h"
#include "support/screen_pixels.h"

#include <QDateTime>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Reads the date and time in the machine's own time zone, so that the recent screen, which shows
// local time, gives the same text on every machine: localTime(3, 5, 9, 5) shows as 5/3  09:05
// wherever the test runs.
qint64 localTime(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Each test builds its own window, signs in afresh through open(), waits for the list or the empty
// message, saves its picture and then looks for one colour inside one item of that same picture.
class PersonalListScreenshotsTest : public QObject {
    Q_OBJECT

    void open(AppWindow& app, const QString& tile, const QString& screen) {
        QVERIFY(app.signIn({.server = m_server.origin()}));
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(screen));
        // The click leaves the pointer where the tile was, now over the new screen, where a hover
        // effect could get into the picture.
        app.moveMouseAway();
    }

    /// The first row's leading icon, once the list shows.
    static QQuickItem* firstIcon(AppWindow& app, const QString& list) {
        // The view's rows are children of its content item, in no promised order, so the first row
        // is known by its position, y == 0, and not by its index among the children.
        QQuickItem* view = app.find(list);
        const auto contentItem = view->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : contentItem->childItems())
            if (row->isVisible() && row->y() == 0)
                return row->findChild<QQuickItem*>(u"rowIcon"_s);
        // Also null when the top row has no item named rowIcon, so callers check the result before
        // they use it.
        return nullptr;
    }

    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        // The scene graph's backend has to be chosen before the first window exists, which is why
        // this runs once ahead of all tests.
        prepareAppEnvironment(SceneGraph::OpenGL);
        servePanel(m_server);
    }

    void favoritesFull() {
        AppWindow app({1000, 640}, [] {
            storeFavorites({streamItem(7, "BBC One HD", "live"),
                            streamItem(9, "The Long River", "movie"),
                            streamItem(4, "Harbour Lights", "series"),
                            streamItem(12, "Sky Sports Main Event", "live"),
                            streamItem(31,
                                       "Cinéma Paradiso — Director's Cut, restored edition with a "
                                       "very long name that runs past the remove button",
                                       "movie"),
                            streamItem(5, "Dune", "series")});
        });
        open(app, u"favoritesTile"_s, u"favoritesScreen"_s);
        // The rows load asynchronously after the screen appears, so the count is polled until all
        // six stored favorites are in.
        QTRY_VERIFY(app.find(u"favoritesList"_s)->property("count").toInt() == 6);
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        // The keyboard's place shows on the second row.
        app.pressKey(Qt::Key_Down);
        const QImage image = app.saveScreenshot(u"favorites_full"_s);
        QQuickItem* heart = firstIcon(app, u"favoritesList"_s);
        QVERIFY(heart != nullptr);
        // Item geometry is in logical units while the picture is in device pixels, hence the
        // ratio: at 2, an item at x = 10 starts at pixel 20.
        QVERIFY(showsColour(image, heart, QColor(0xE9, 0x3F, 0xD8), app.view().devicePixelRatio()));
    }

    void favoritesEmpty() {
        AppWindow app({1000, 640});
        open(app, u"favoritesTile"_s, u"favoritesScreen"_s);
        QQuickItem* message = app.find(u"stateMessage"_s);
        // The message item can be found while it is still hidden, so its visibility is what tells
        // that the empty list has loaded.
        QTRY_VERIFY(message->isVisible());
        const QImage image = app.saveScreenshot(u"favorites_empty"_s);
        QVERIFY(
            showsColour(image, message, QColor(0x9F, 0xB0, 0xD0), app.view().devicePixelRatio()));
    }

    void recentFull() {
        AppWindow app({1000, 640}, [] {
            // Newest first, with midnight as a padding case; the final 0 is the epoch itself,
            // whose text depends on the zone, such as 1/1  00:00 in UTC.
            storeRecent(
                {{u"BBC One HD"_s, u"http://h/viewer/pw/7"_s, std::nullopt, localTime(3, 5, 9, 5)},
                 {u"The Long River"_s, u"http://h/movie/viewer/pw/9.mkv"_s, std::nullopt,
                  localTime(3, 4, 21, 30)},
                 {u"Harbour Lights - Pilot"_s, u"http://h/series/viewer/pw/1.mp4"_s, std::nullopt,
                  localTime(2, 28, 0, 0)},
                 {u"Sky Sports Main Event"_s, u"http://h/viewer/pw/12"_s, std::nullopt,
                  localTime(1, 12, 18, 45)},
                 {u"Stored by an earlier version without a time"_s, u"http://h/viewer/pw/3"_s,
                  std::nullopt, 0}});
        });
        open(app, u"recentTile"_s, u"recentScreen"_s);
        QTRY_VERIFY(app.find(u"recentList"_s)->property("count").toInt() == 5);
        const QImage image = app.saveScreenshot(u"recent_full"_s);
        QQuickItem* clock = firstIcon(app, u"recentList"_s);
        QVERIFY(clock != nullptr);
        QVERIFY(showsColour(image, clock, QColor(0x00, 0xE0, 0xE6), app.view().devicePixelRatio()));
    }

    void recentEmpty() {
        AppWindow app({1000, 640});
        open(app, u"recentTile"_s, u"recentScreen"_s);
        QQuickItem* message = app.find(u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        // The tooltip of the title bar's button, reached by the keyboard.
        app.pressKey(Qt::Key_Tab);
        // The button is the second stop in the tab order, so a new focusable control ahead of it
        // would need another key press here.
        app.pressKey(Qt::Key_Tab);
        QVERIFY(app.find(u"clearHistoryButton"_s)->hasActiveFocus());
        // Until the tooltip has faded in.
        QTest::qWait(700);
        const QImage image = app.saveScreenshot(u"recent_empty"_s);
        QVERIFY(
            showsColour(image, message, QColor(0x9F, 0xB0, 0xD0), app.view().devicePixelRatio()));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::PersonalListScreenshotsTest)
#include "personal_list_screenshots_test.moc"
