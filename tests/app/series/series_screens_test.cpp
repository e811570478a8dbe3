// The series grid and the series details in the app's window against the loopback panel: the
// grid opens the details of the tapped series, the details list the seasons in order under their
// headers, an empty name, plot or episode list, playing an episode (recorded first, under the
// series' name and icon; nothing when recording fails or the screen has gone), opening the details
// from a series entry alone, and the keyboard.
#include "app/common/account_value.h"
#include "app/common/stream_item_value.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "support/app/grid_panel.h"
#include "support/app/view_settling.h"
#include "support/await_task.h"

#include <QJsonObject>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

class SeriesScreensTest : public QObject {
    Q_OBJECT

    void openSeriesGrid(AppWindow& app) {
        QVERIFY(app.signIn({.server = m_panel.origin()}));
        standIn(app, u"player"_s);
        openCategory(app, u"seriesTile"_s, u"ALL"_s, u"seriesScreen"_s);
    }

    void openDetails(AppWindow& app, const QString& series) {
        openSeriesGrid(app);
        QTRY_VERIFY(tileNamed(app, series) != nullptr);
        app.click(tileNamed(app, series));
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QTRY_VERIFY(onScreen(app, u"seriesName"_s) != nullptr);
    }

    /// What the details list shows from top to bottom below the plot: season headers and
    /// episode cards as "title / subtitle".
    static QStringList listed(AppWindow& app) {
        QQuickItem* list = onScreen(app, u"episodeList"_s);
        QList<std::pair<qreal, QString>> rows;
        for (QQuickItem* header : itemsNamed(list, u"seasonHeader"_s))
            if (header->isVisible())
                rows.append({header->mapToScene({}).y(), header->property("text").toString()});
        for (QQuickItem* title : itemsNamed(list, u"episodeTitle"_s))
            if (title->isVisible())
                rows.append({title->mapToScene({}).y(),
                             title->property("text").toString() + u" / "_s +
                                 textOf(title->parentItem(), u"episodeSubtitle"_s)});
        std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const auto& [y, text] : rows)
            texts.append(text);
        return texts;
    }

    static QQuickItem* episodeCard(AppWindow& app, const QString& title) {
        for (QQuickItem* item : itemsNamed(app.currentScreen(), u"episodeTitle"_s))
            if (item->property("text") == title)
                return item->parentItem()->parentItem()->parentItem();
        return nullptr;
    }

    GridPanel m_panel;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        m_panel.series = {{u"Harbour Lights"_s, m_panel.poster(4)},
                          {u"Dune Chronicles"_s, std::nullopt},
                          {u"Quiet Engines"_s, m_panel.poster(5)}};
        QJsonArray ten{episodeObject(u"1001"_s, u"Finale"_s, 1)};
        QJsonArray two{episodeObject(u"201"_s, u"Return"_s, 1)};
        QJsonArray one{episodeObject(u"101"_s, u"Arrival"_s, 1),
                       episodeObject(u"102"_s,
                                     u"An Episode Title So Long That It Cannot Fit On One Line Of "
                                     u"The Card, However Wide The Window Is Made For It To Show"_s,
                                     2)};
        QJsonArray specials{episodeObject(u"9"_s, u"Behind the Scenes"_s, 1)};
        m_panel.seriesInfo.insert(
            1001, seriesInfoAnswer(
                      {{u"name"_s, u"Harbour Lights (2019)"_s},
                       {u"cover"_s, m_panel.poster(4)},
                       {u"plot"_s, u"A lighthouse and its town."_s}},
                      {{u"10"_s, ten}, {u"2"_s, two}, {u"1"_s, one}, {u"specials"_s, specials}}));
        // An empty name, no cover, an empty plot, no episodes.
        m_panel.seriesInfo.insert(
            1002, seriesInfoAnswer({{u"name"_s, QString()}, {u"plot"_s, QString()}}, {}));
    }

    void theGridOpensTheTappedSeries() {
        AppWindow app;
        const int before = m_panel.requestsFor(u"get_series_info"_s);
        openSeriesGrid(app);
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("placeholderText").toString(),
                 u"Search for a series..."_s);
        app.type(onScreen(app, u"searchInput"_s), u"HARBOUR"_s);
        QTRY_COMPARE(shownNames(app), (QStringList{u"Harbour Lights"_s}));
        app.click(tileNamed(app, u"Harbour Lights"_s));
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), u"Harbour Lights"_s);
        // Opening records nothing; the details are asked for once.
        QTRY_COMPARE(listed(app).size(), 9);
        QCOMPARE(storedTexts(app.storeFolder(), u"recent_v1"_s).size(), 0);
        QCOMPARE(m_panel.requestsFor(u"get_series_info"_s), before + 1);
        // Back on the grid the search is as it was and nothing is asked again.
        app.pop();
        QVERIFY(app.waitForScreen(u"seriesScreen"_s));
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("text").toString(), u"HARBOUR"_s);
        QCOMPARE(shownNames(app), (QStringList{u"Harbour Lights"_s}));
    }

    void theDetailsListTheSeasonsInOrder() {
        AppWindow app({1000, 1400});
        openDetails(app, u"Harbour Lights"_s);
        QTRY_COMPARE(listed(app),
                     (QStringList{u"Season 0"_s, u"Behind the Scenes / Episode 1"_s, u"Season 1"_s,
                                  u"Arrival / Episode 1"_s,
                                  u"An Episode Title So Long That It Cannot Fit On One Line Of "
                                  u"The Card, However Wide The Window Is Made For It To Show / "
                                  u"Episode 2"_s,
                                  u"Season 2"_s, u"Return / Episode 1"_s, u"Season 10"_s,
                                  u"Finale / Episode 1"_s}));
        // The server's name; the plot 8 below it; the cover 220 high, centred.
        QQuickItem* name = onScreen(app, u"seriesName"_s);
        QCOMPARE(name->property("text").toString(), u"Harbour Lights (2019)"_s);
        QQuickItem* plot = onScreen(app, u"seriesPlot"_s);
        QVERIFY(plot->isVisible());
        QCOMPARE(plot->mapToScene({}).y() - name->mapToScene({0, name->height()}).y(), 8.0);
        QQuickItem* cover = onScreen(app, u"seriesCover"_s);
        QTRY_VERIFY(cover->property("loaded").toBool());
        QCOMPARE(cover->height(), 220.0);
        QVERIFY(qAbs(cover->mapToScene({cover->width() / 2, 0}).x() - 500) <= 1);
        QCOMPARE(name->mapToScene({}).y() - cover->mapToScene({0, 220}).y(), 14.0);
        // A title too long for its card ends in an ellipsis on one line.
        for (QQuickItem* item : itemsNamed(app.currentScreen(), u"episodeTitle"_s))
            if (item->property("text").toString().startsWith(u"An Episode"_s)) {
                QVERIFY(item->property("truncated").toBool());
                QCOMPARE(item->property("lineCount").toInt(), 1);
            }
    }

    void anEmptyNamePlotAndEpisodeList() {
        AppWindow app;
        openDetails(app, u"Dune Chronicles"_s);
        QTRY_VERIFY(onScreen(app, u"noEpisodes"_s) != nullptr &&
                    onScreen(app, u"noEpisodes"_s)->isVisible());
        QQuickItem* none = onScreen(app, u"noEpisodes"_s);
        QCOMPARE(none->property("text").toString(), u"No episodes available"_s);
        QCOMPARE(none->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        // The listed name stands in; no plot line; no cover.
        QCOMPARE(onScreen(app, u"seriesName"_s)->property("text").toString(), u"Dune Chronicles"_s);
        QVERIFY(!onScreen(app, u"seriesPlot"_s)->isVisible());
        QVERIFY(!onScreen(app, u"seriesCover"_s)->isVisible());
        // The list starts with the gap of 14 and the name.
        QQuickItem* list = app.currentScreen()->findChild<QQuickItem*>(u"episodeList"_s);
        QCOMPARE(onScreen(app, u"seriesName"_s)->mapToScene({}).y() - list->mapToScene({}).y(),
                 16.0 + 14.0);
        QVERIFY(listed(app).isEmpty());
    }

    void playingAnEpisodeRecordsItFirst() {
        AppWindow app({1000, 1400});
        openDetails(app, u"Harbour Lights"_s);
        const NoteOnOpening recordedWhenOpened(app, u"standInPlayer"_s, [&app] {
            return int(storedTexts(app.storeFolder(), u"recent_v1"_s).size());
        });
        QTRY_VERIFY(episodeCard(app, u"Arrival"_s) != nullptr);
        app.click(episodeCard(app, u"Arrival"_s));
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(recordedWhenOpened.noted(), 1);
        const QString url = m_panel.origin() + u"/series/viewer/pw/101.mp4"_s;
        // The player shows the episode's title alone.
        QCOMPARE(app.currentScreen()->property("title").toString(), u"Arrival"_s);
        QCOMPARE(app.currentScreen()->property("url").toString(), url);
        const auto recent = awaitTask(RecentHistory::all());
        QCOMPARE(recent.value->size(), 1u);
        // The list entry's name, not the server's, and the series' icon.
        QCOMPARE(recent.value->front().title, u"Harbour Lights - Arrival"_s);
        QCOMPARE(recent.value->front().url, url);
        QCOMPARE(recent.value->front().icon, std::optional(m_panel.poster(4)));
        // Back from the player, the details are there without a new request.
        const int before = m_panel.requestsFor(u"get_series_info"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QCOMPARE(listed(app).size(), 9);
        QCOMPARE(m_panel.requestsFor(u"get_series_info"_s), before);
    }

    void noPlayerWhenRecordingFailsOrTheScreenHasGone() {
        AppWindow app({1000, 1400});
        storeTexts(app.storeFolder(), u"recent_v1"_s,
                   {u"{\"title\":1,\"url\":\"x\"}"_s, u"{\"title\":\"t\",\"url\":\"y\"}"_s});
        openDetails(app, u"Harbour Lights"_s);
        QTRY_VERIFY(episodeCard(app, u"Return"_s) != nullptr);
        app.click(episodeCard(app, u"Return"_s));
        QTest::qWait(300);
        QCOMPARE(app.currentScreen()->objectName(), u"seriesDetailsScreen"_s);

        // Readable again; played, then back before the start is written (a click would let the
        // event loop run in between).
        QSettings(app.storeFolder() + u"/kevora.ini"_s, QSettings::IniFormat)
            .remove(u"recent_v1"_s);
        // The key is looked up afresh, so the write waits for the keyring.
        setProtectionKeyFolder(app.storeFolder() + u"/keys"_s);
        QVERIFY(QMetaObject::invokeMethod(episodeCard(app, u"Return"_s), "clicked"));
        QCOMPARE(app.currentScreen()->objectName(), u"seriesDetailsScreen"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"seriesScreen"_s));
        QTRY_COMPARE(awaitTask(RecentHistory::all()).value->size(), 1u);
        QTest::qWait(300);
        QCOMPARE(app.currentScreen()->objectName(), u"seriesScreen"_s);
    }

    void opensFromASeriesEntryAlone() {
        // As the favorites screen opens it: an entry read back from the store, nothing else.
        AppWindow app({1000, 1400});
        QVERIFY(app.signIn({.server = m_panel.origin()}));
        standIn(app, u"player"_s);
        StreamItem stored;
        stored.id = 1001;
        stored.name = "Harbour Lights";
        stored.type = "series";
        stored.icon = m_panel.poster(4).toStdString();
        QVERIFY(
            app.openRoute(u"seriesDetails"_s,
                          {{u"series"_s, QVariant::fromValue(StreamItemValue(std::move(stored)))},
                           {u"account"_s, app.currentScreen()->property("account")}}));
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QTRY_COMPARE(listed(app).size(), 9);
        QTRY_VERIFY(episodeCard(app, u"Finale"_s) != nullptr);
        app.click(episodeCard(app, u"Finale"_s));
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(awaitTask(RecentHistory::all()).value->front().title,
                 u"Harbour Lights - Finale"_s);
    }

    void worksFromTheKeyboard() {
        AppWindow app;
        openSeriesGrid(app);
        QQuickItem* grid = app.currentScreen()->findChild<QQuickItem*>(u"posterGridView"_s);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTRY_COMPARE(grid->property("count").toInt(), 3);
        QVERIFY(settledOnFirstItem(app.view(), grid));
        // Enter on the first series opens its details.
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QQuickItem* list = app.currentScreen()->findChild<QQuickItem*>(u"episodeList"_s);
        QTRY_COMPARE(list->property("count").toInt(), 5);
        QTRY_VERIFY(list->hasActiveFocus());
        QVERIFY(settledOnFirstItem(app.view(), list));
        // Down past a season header to the second episode, Enter plays it.
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 2);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QVERIFY(app.currentScreen()->property("title").toString().startsWith(u"An Episode"_s));
        app.pop();
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QTRY_VERIFY(list->hasActiveFocus());
        // Escape goes back to the grid, where the keys are again.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"seriesScreen"_s));
        QTRY_VERIFY(grid->hasActiveFocus());
        app.pressKey(Qt::Key_Right);
        QCOMPARE(grid->property("currentIndex").toInt(), 1);
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::SeriesScreensTest)
#include "series_screens_test.moc"
