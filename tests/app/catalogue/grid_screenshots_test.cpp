// Real pixels on the OpenGL scene graph (X display): writes PNGs of the movie grid (wide and
// narrow), the movie sheet and the series details for people to look at, and checks what only
// real rendering shows.
#include "support/app/grid_panel.h"
#include "support/screen_pixels.h"

#include <QImage>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Opens a real AppWindow per test against one fake panel and saves a picture of what it shows.
// initTestCase fills the panel once; the tests then sign in to it, walk to a screen, wait until
// the images have settled and take the screenshot. The waiting has to come first, because a
// picture taken earlier would show a half-loaded screen. A few sizes, column counts and colours
// are asserted, and the rest is left to the person looking at the PNG.
class GridScreenshotsTest : public QObject {
    Q_OBJECT

    /// Every tile shown has its poster or its placeholder.
    static bool postersSettled(AppWindow& app) {
        // Loaded and failed both count as settled, so a tile with a missing or broken picture does
        // not hold up the wait.
        for (QQuickItem* tile : shownTiles(app)) {
            QQuickItem* poster = tile->findChild<QQuickItem*>(u"poster"_s);
            if (!poster->property("loaded").toBool() && !poster->property("failed").toBool())
                return false;
        }
        // With no tiles yet the loop finds nothing to object to, so an empty grid has to count as
        // unsettled, or the wait would end before the list arrives.
        return !shownTiles(app).isEmpty();
    }

    // Shared way in for the movie tests. The pointer is moved away last, once the clicks are over
    // and the posters have settled.
    void openMovies(AppWindow& app) {
        QVERIFY(app.signIn({.server = m_panel.origin()}));
        openCategory(app, u"moviesTile"_s, u"ALL"_s, u"moviesScreen"_s);
        QTRY_VERIFY(postersSettled(app));
        app.moveMouseAway();
    }

    // Shared by all tests and filled before the first of them; each test brings its own AppWindow.
    GridPanel m_panel;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        const QStringList names{u"The Long River"_s,
                                u"Harbour Lights: The Movie"_s,
                                u"Dune"_s,
                                u"A Film Whose Title Is Far Too Long To Fit On Two Lines Of "
                                u"Its Tile At All"_s,
                                u"Nocturne"_s,
                                u"Blue Meridian"_s,
                                u"Glass Orchard"_s,
                                u"Paper Moons"_s,
                                u"Silent Circuit"_s,
                                u"Winter Harbour"_s,
                                u"Citadel of Salt"_s,
                                u"Les Étoiles"_s,
                                u"Northern Line"_s,
                                u"Quiet Engines"_s,
                                u"The Last Lighthouse"_s};
        // The index picks the poster as well as the name, and the tests rely on the positions:
        // moviesWide looks at 1, 2, 5 and 8.
        for (int i = 0; i < names.size(); ++i) {
            PanelItem movie{names[i], m_panel.poster(i)};
            // Index 2 is "Dune", 5 is "Blue Meridian" and 8 is "Silent Circuit": three different
            // ways for a movie to end up without a picture.
            if (i == 2)
                movie.icon = QString(); // empty: the placeholder
            if (i == 5)
                movie.icon = std::nullopt; // none at all
            if (i == 8)
                movie.icon = m_panel.server().url(u"/missing.png"_s); // fails
            m_panel.movies.append(movie);
        }
        m_panel.series = {{u"Harbour Lights"_s, m_panel.poster(3)}};
        QJsonArray seasonOne;
        seasonOne.append(episodeObject(u"501"_s, u"Arrival"_s, 1));
        seasonOne.append(episodeObject(
            u"502"_s,
            u"An Episode Title Long Enough To Be Cut Off At The End Of Its Row In The List Of "
            u"Episodes"_s,
            2));
        QJsonArray seasonTwo;
        seasonTwo.append(episodeObject(u"601"_s, u"Return"_s, 1));
        QJsonArray specials;
        specials.append(episodeObject(u"401"_s, u"Behind the Scenes"_s, 1));
        // The seasons go in as 2, 1 and a key that is not a number, so one answer covers numbered
        // and named seasons.
        m_panel.seriesInfo.insert(
            1001,
            seriesInfoAnswer(
                {{u"name"_s, u"Harbour Lights"_s},
                 {u"cover"_s, m_panel.poster(3)},
                 {u"plot"_s, u"A lighthouse keeper's family and the town that grew around the "
                             u"harbour, told over two stormy winters."_s}},
                {{u"2"_s, seasonTwo}, {u"1"_s, seasonOne}, {u"specials"_s, specials}}));
    }

    void moviesWide() {
        AppWindow app({1280, 720});
        openMovies(app);
        const QImage image = app.saveScreenshot(u"movies_grid_wide"_s);
        QCOMPARE(app.currentScreen()
                     ->findChild<QQuickItem*>(u"posterGrid"_s)
                     ->property("columns")
                     .toInt(),
                 6);
        // The placeholder in cyan where a poster is empty, none or failing; not on a poster.
        const QList<QQuickItem*> tiles = shownTiles(app);
        // The tile index is also the movie's index in the panel's list; it is printed on failure
        // to tell which of the three cases broke.
        for (int i : {2, 5, 8})
            QVERIFY2(showsColour(image, tiles[i]->findChild<QQuickItem*>(u"posterArea"_s),
                                 QColor(0x00, 0xE0, 0xE6)),
                     qPrintable(QString::number(i)));
        // The counter-check: "Harbour Lights: The Movie" has a poster, so finding cyan here would
        // mean the colour test above proves nothing.
        QVERIFY(!showsColour(image, tiles[1]->findChild<QQuickItem*>(u"posterArea"_s),
                             QColor(0x00, 0xE0, 0xE6)));
    }

    void moviesNarrow() {
        AppWindow app({520, 900});
        openMovies(app);
        // The keyboard's place shows on the fifth tile.
        app.pressKey(Qt::Key_Down);
        // With three columns, Down goes from index 0 to 3 and Right from 3 to 4, which is
        // "Nocturne".
        app.pressKey(Qt::Key_Right);
        app.saveScreenshot(u"movies_grid_narrow"_s);
        QCOMPARE(app.currentScreen()
                     ->findChild<QQuickItem*>(u"posterGrid"_s)
                     ->property("columns")
                     .toInt(),
                 3);
    }

    void movieSheet() {
        AppWindow app({1280, 720});
        openMovies(app);
        app.click(tileNamed(app, u"The Long River"_s));
        QQuickItem* poster = nullptr;
        // The assignment sits inside the macro so that the lookup is repeated until the sheet
        // exists; the pointer is then used below.
        QTRY_VERIFY((poster = app.find(u"sheetPoster"_s)) != nullptr);
        QTRY_VERIFY(poster->property("loaded").toBool());
        app.saveScreenshot(u"movie_sheet"_s);
        QCOMPARE(poster->height(), 180.0);
        QCOMPARE(poster->width(), 120.0);
    }

    // There is no poster to wait for here, so the sheet's name tells that it is open.
    void movieSheetWithoutPoster() {
        AppWindow app({1280, 720});
        openMovies(app);
        app.click(tileNamed(app, u"Blue Meridian"_s));
        QTRY_VERIFY(app.find(u"sheetName"_s) != nullptr);
        app.saveScreenshot(u"movie_sheet_no_poster"_s);
    }

    void seriesDetails() {
        AppWindow app({900, 860});
        QVERIFY(app.signIn({.server = m_panel.origin()}));
        openCategory(app, u"seriesTile"_s, u"ALL"_s, u"seriesScreen"_s);
        // The tile appears only after the panel has answered, so it is awaited by name before it
        // is clicked.
        QTRY_VERIFY(tileNamed(app, u"Harbour Lights"_s) != nullptr);
        app.click(tileNamed(app, u"Harbour Lights"_s));
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QQuickItem* cover = nullptr;
        QTRY_VERIFY((cover = app.find(u"seriesCover"_s)) != nullptr);
        QTRY_VERIFY(cover->property("loaded").toBool());
        // The click left the pointer inside the window; it is moved out before the picture is
        // taken.
        app.moveMouseAway();
        app.saveScreenshot(u"series_details"_s);
        QCOMPARE(cover->height(), 220.0);
    }
};

} // namespace
} // namespace kevora::test

// These tests open windows, so they need the GUI application this macro creates.
QTEST_MAIN(kevora::test::GridScreenshotsTest)
#include "grid_screenshots_test.moc"
