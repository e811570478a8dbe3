// Stepping through a channel list from its player, in the app's window with real playback (the
// X display): Page Up and Page Down and the title bar's arrows wrap around the list as the search
// left it, each step records the channel and starts it afresh, a banner names it with the
// programme on air (or alone when the guide fails or is slow), and back finds the list on the
// channel watched last. Writes screenshots/zap_banner.png and zap_failure.png.
#include "core/personal/recent_history.h"
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/await_task.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"
#include "support/panel_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// "o" leaves One, Two, Four and Gone, in that order; Three goes.
const QList<PanelChannel> kChannels{{1, u"One"_s, {}},
                                    {2, u"Two"_s, {}},
                                    {3, u"Three"_s, {}},
                                    {4, u"Four"_s, {}},
                                    {5, u"Gone"_s, {}}};

// A programme on air from an hour ago to an hour from now.
QByteArray guideOnAir(const QString& title) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject programme{{u"title"_s, QString::fromLatin1(title.toUtf8().toBase64())},
                                {u"description"_s, QString()},
                                {u"start_timestamp"_s, QString::number(now - 3600)},
                                {u"stop_timestamp"_s, QString::number(now + 3600)}};
    return QJsonDocument(QJsonObject{{u"epg_listings"_s, QJsonArray{programme}}})
        .toJson(QJsonDocument::Compact);
}

class ZapTest : public QObject {
    Q_OBJECT

    std::optional<TestStreams> m_streams;
    std::unique_ptr<AppWindow> m_app;

    QQuickItem* screen() const { return m_app->find(u"playerScreen"_s); }
    Player* player() const { return playerOf(screen()->findChild<QQuickItem*>(u"videoView"_s)); }
    QString shownTitle() const {
        return textOf(screen()->findChild<QQuickItem*>(u"playerTitleBar"_s), u"titleText"_s);
    }
    QQuickItem* banner() const {
        auto* loader = screen()->findChild<QQuickItem*>(u"zapBanner"_s);
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    QString bannerText(const QString& part) const {
        QQuickItem* shown = banner();
        return shown && shown->isVisible() ? textOf(shown, part) : QString();
    }
    QString failureText() const {
        auto* message = screen()->findChild<QQuickItem*>(u"failureMessage"_s);
        return message && message->isVisible() ? textOf(message, u"failureText"_s) : QString();
    }
    static QString lastRecorded() {
        const auto recent = awaitTask(RecentHistory::all());
        return recent.value && !recent.value->empty() ? recent.value->front().title : QString();
    }
    int streamRequests(int id) {
        const QByteArray path = "/viewer/pw/" + QByteArray::number(id);
        return int(std::count_if(m_streams->server().requests().begin(),
                                 m_streams->server().requests().end(),
                                 [&](const HttpRequest& request) { return request.path == path; }));
    }

    /// Signs in, opens the category, searches for "o" and plays the row of that name.
    void playFromSearchedList(const QString& name) {
        m_app = std::make_unique<AppWindow>(QSize(1280, 720));
        QVERIFY(m_app->signIn({.server = m_streams->server().origin()}));
        openCategory(*m_app, u"liveTvTile"_s, u"SPORTS"_s, u"liveTvScreen"_s);
        QTRY_COMPARE(onScreen(*m_app, u"channelList"_s)->property("count").toInt(), 5);
        m_app->type(onScreen(*m_app, u"searchInput"_s), u"o"_s);
        QTRY_COMPARE(onScreen(*m_app, u"channelList"_s)->property("count").toInt(), 4);
        QQuickItem* row = channelRow(*m_app, name);
        QVERIFY(row);
        m_app->click(row);
        QVERIFY(m_app->waitForScreen(u"playerScreen"_s, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
        QVERIFY(screen()->property("zapping").toBool());
    }

    void clickButton(const QString& objectName) {
        auto* button = screen()->findChild<QQuickItem*>(objectName);
        QVERIFY(button && button->isVisible());
        m_app->click(button);
    }

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        prepareMediaLibrary();
        m_streams.emplace();
        QVERIFY2(m_streams->ok(), qPrintable(m_streams->error()));
        TestHttpServer& server = m_streams->server();
        servePanel(
            server,
            {{u"get_live_categories"_s, jsonAnswer(categoriesAnswer({{u"7"_s, u"Sports"_s}}))},
             {u"get_live_streams"_s, jsonAnswer(liveStreamsAnswer(kChannels))},
             {u"get_short_epg"_s, [](const HttpRequest& request) {
                  const QString stream = request.queryValue(u"stream_id"_s).value_or(QString());
                  if (stream == u"2")
                      return jsonAnswer(guideOnAir(u"Evening News"_s));
                  if (stream == u"1") {
                      // A guide far slower than the picture.
                      auto slow = jsonAnswer(guideOnAir(u"Too Late"_s));
                      slow.delayBeforeHeaders = std::chrono::seconds(8);
                      return slow;
                  }
                  return HttpResponse::withStatus(500);
              }}});
        const QByteArray picture = m_streams->bytes(u"/pattern.ts"_s);
        for (const int id : {1, 2, 3})
            server.route("/viewer/pw/" + QByteArray::number(id),
                         HttpResponse::withBody(picture, "video/mp2t"));
        // Slow to answer, so that what shows before its first frame can be seen.
        auto slow = HttpResponse::withBody(picture, "video/mp2t");
        slow.delayBeforeHeaders = std::chrono::milliseconds(1500);
        server.route("/viewer/pw/4", slow);
        // "/viewer/pw/5" is not there: 404.
    }

    void cleanup() {
        m_app.reset();
        QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, 10000);
    }

    void stepsWrapBothWaysRecordEachChannelAndBackFindsTheLast() {
        playFromSearchedList(u"Two"_s);
        QCOMPARE(shownTitle(), u"Two"_s);
        QCOMPARE(lastRecorded(), u"Two"_s);

        struct Step {
            Qt::Key key; ///< or Qt::Key_unknown for the button
            const char* button;
            const char* channel;
            int id;
        };
        const Step steps[] = {
            {Qt::Key_PageUp, nullptr, "One", 1},
            {Qt::Key_PageUp, nullptr, "Gone", 5},  // wraps to the last row
            {Qt::Key_PageDown, nullptr, "One", 1}, // and back over the end
            {Qt::Key_unknown, "nextChannelButton", "Two", 2},
            {Qt::Key_unknown, "nextChannelButton", "Four", 4},
            {Qt::Key_unknown, "previousChannelButton", "Two", 2},
            {Qt::Key_PageDown, nullptr, "Four", 4},
        };
        for (const Step& step : steps) {
            const int before = streamRequests(step.id);
            if (step.button)
                clickButton(QString::fromLatin1(step.button));
            else
                m_app->pressKey(step.key);
            const QString channel = QString::fromUtf8(step.channel);
            QTRY_COMPARE(shownTitle(), channel);
            QTRY_COMPARE(streamRequests(step.id), before + 1);
            QTRY_COMPARE(lastRecorded(), channel);
            if (step.id == 5) {
                QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Failed, startTimeout);
                QCOMPARE(failureText(), u"This stream was not found on the server."_s);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
                QVERIFY(failureText().isEmpty());
            }
        }
        // Still the one screen.
        QCOMPARE(m_app->depth(), 4);

        m_app->pressKey(Qt::Key_Escape);
        QVERIFY(m_app->waitForScreen(u"liveTvScreen"_s));
        QQuickItem* list = onScreen(*m_app, u"channelList"_s);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 2);
        QCOMPARE(onScreen(*m_app, u"searchInput"_s)->property("text").toString(), u"o"_s);
        QVERIFY(list->hasActiveFocus());
    }

    void aStepStartsOnTheSpareCoreAndItsFailureSaysWhy() {
        playFromSearchedList(u"One"_s);
        // The next channel starts on another core while this one stops in the background; what
        // the server answers still tells the cause, whichever of the two cores asked.
        for (const auto& [key, channel, id] :
             {std::tuple{Qt::Key_PageUp, "Gone", 5}, std::tuple{Qt::Key_PageDown, "One", 1},
              std::tuple{Qt::Key_PageUp, "Gone", 5}}) {
            QTRY_VERIFY_WITH_TIMEOUT(player()->switchesAtOnce(), startTimeout);
            const std::shared_ptr<MpvCore> before = player()->core();
            const MpvCore* spare = player()->spareCore().get();
            m_app->pressKey(key);
            QTRY_COMPARE(shownTitle(), QString::fromUtf8(channel));
            QCOMPARE(player()->core().get(), spare);
            QVERIFY(player()->core() != before);
            if (id == 5) {
                QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Failed, startTimeout);
                QCOMPARE(player()->failure(), PlaybackFailure::Cause::NotFound);
                QCOMPARE(failureText(), u"This stream was not found on the server."_s);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
                QVERIFY(failureText().isEmpty());
            }
        }
    }

    void aStepStartsAfreshWithABannerThatNeverWaitsForTheGuide() {
        playFromSearchedList(u"One"_s);
        // Nothing of the last channel while the next one connects.
        m_app->pressKey(Qt::Key_PageDown);
        QTRY_COMPARE(shownTitle(), u"Two"_s);
        QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(bannerText(u"zapBannerProgramme"_s), u"Evening News"_s, 5000);
        QCOMPARE(bannerText(u"zapBannerName"_s), u"Two"_s);
        m_app->saveScreenshot(u"zap_banner"_s);

        m_app->pressKey(Qt::Key_PageDown);
        QTRY_COMPARE(shownTitle(), u"Four"_s);
        QTest::qWait(500); // the stream answers after 1.5 s
        QCOMPARE(player()->state(), Player::State::Opening);
        const QImage waiting = m_app->view().grabWindow();
        QVERIFY2(isNear(waiting.pixelColor(640, 200), Qt::black, 10),
                 qPrintable(waiting.pixelColor(640, 200).name()));
        // A failing guide: the name alone.
        QCOMPARE(bannerText(u"zapBannerName"_s), u"Four"_s);
        QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
        QCOMPARE(bannerText(u"zapBannerProgramme"_s), QString());

        // A guide that takes 8 s: the picture and the banner come without it, and the banner
        // goes after 3 s.
        m_app->pressKey(Qt::Key_PageDown); // Gone
        m_app->pressKey(Qt::Key_PageDown); // One, wrapping
        QTRY_COMPARE(shownTitle(), u"One"_s);
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(bannerText(u"zapBannerName"_s), u"One"_s);
        QCOMPARE(bannerText(u"zapBannerProgramme"_s), QString());
        QTRY_VERIFY_WITH_TIMEOUT(bannerText(u"zapBannerName"_s).isEmpty(), 4000);
        QVERIFY(clock.elapsed() >= 2500);
    }

    void failingChannelScreenshot() {
        playFromSearchedList(u"Four"_s);
        m_app->pressKey(Qt::Key_PageDown);
        QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Failed, startTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(bannerText(u"zapBannerName"_s).isEmpty(), 5000);
        m_app->saveScreenshot(u"zap_failure"_s);
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::ZapTest)
#include "zap_test.moc"
