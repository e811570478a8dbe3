// The programme guide screen in the app's window, opened from a channel row, against the loopback
// server: times at the viewer's clock from a panel in another zone, texts sent plainly or in
// Base64, the "NOW" pill, programmes without an end or a start, an empty guide and a server that
// cannot be reached. The test runs in a fixed zone (TZ, set by CMake), far from the panel's.
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/panel_api.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <memory>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

const QString kLongName = u"Channel with a name far too long for the title bar of the guide, "
                          u"even on a wide window, so it must be cut"_s;

/// The panel writes its wall-clock texts five hours behind UTC.
const QTimeZone kPanelZone(-5 * 3600);

/// One programme as a panel sends it: texts in Base64 or plain, each end as a wall-clock text in
/// the panel's zone beside its Unix time stamp; an absent end is left out altogether.
QJsonObject programme(const QString& title, const QString& description,
                      std::optional<QDateTime> start, std::optional<QDateTime> end, bool base64) {
    const auto text = [base64](const QString& plain) {
        return base64 ? QString::fromLatin1(plain.toUtf8().toBase64()) : plain;
    };
    QJsonObject object{{u"title"_s, text(title)}, {u"description"_s, text(description)}};
    const auto wallClock = [](const QDateTime& time) {
        return time.toTimeZone(kPanelZone).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    };
    if (start) {
        object.insert(u"start"_s, wallClock(*start));
        object.insert(u"start_timestamp"_s, QString::number(start->toSecsSinceEpoch()));
    }
    if (end) {
        object.insert(u"end"_s, wallClock(*end));
        object.insert(u"stop_timestamp"_s, QString::number(end->toSecsSinceEpoch()));
    }
    return object;
}

QByteArray listing(const QJsonArray& programmes) {
    return QJsonDocument(QJsonObject{{u"epg_listings"_s, programmes}})
        .toJson(QJsonDocument::Compact);
}

/// The local time to the whole second, as time stamps carry it.
QDateTime localAt(qint64 secondsFromNow) {
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + secondsFromNow);
}

QString clock(const QDateTime& time) {
    return time.toLocalTime().toString(u"HH:mm"_s);
}

class GuideScreenTest : public QObject {
    Q_OBJECT

    /// Signs in to `origin`, opens the SPORTS channels and the guide of the named channel.
    void openGuide(AppWindow& app, const QString& origin, const QString& channel,
                   std::function<void()> beforeGuide = {}) {
        QVERIFY(app.signIn({.server = origin}));
        openCategory(app, u"liveTvTile"_s, u"SPORTS"_s, u"liveTvScreen"_s);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = channelRow(app, channel)) != nullptr);
        if (beforeGuide)
            beforeGuide();
        app.click(row->findChild<QQuickItem*>(u"guideButton"_s));
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
    }

    static QList<QQuickItem*> cards(AppWindow& app) {
        return shownRows(onScreen(app, u"guideList"_s), u"guideCard"_s);
    }

    static bool hasPill(QQuickItem* card) {
        return card->findChild<QQuickItem*>(u"nowPill"_s)->isVisible();
    }

    static QString description(QQuickItem* card) {
        QQuickItem* text = card->findChild<QQuickItem*>(u"programmeDescription"_s);
        return text->isVisible() ? text->property("text").toString() : u"(none)"_s;
    }

    TestHttpServer m_server;
    QDateTime m_onAirStart = localAt(-600);
    QDateTime m_onAirEnd = localAt(3000);
    QDateTime m_openStart = localAt(-7200);
    QDateTime m_lateStart = QDateTime(QDate(2024, 3, 1), QTime(21, 30));
    QDateTime m_lateEnd = QDateTime(QDate(2024, 3, 2), QTime(0, 15));
    QDateTime m_noStartEnd = localAt(10800);

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        // The panel's texts are hours away from the viewer's clock.
        QVERIFY(QDateTime::currentDateTime().offsetFromUtc() - kPanelZone.offsetFromUtc({}) >=
                3 * 3600);
        const QByteArray channels =
            QJsonDocument(QJsonArray{
                              QJsonObject{{u"name"_s, u"BBC One"_s}, {u"stream_id"_s, 1}},
                              QJsonObject{{u"name"_s, u"Kids Channel"_s}, {u"stream_id"_s, 2}},
                              QJsonObject{{u"name"_s, u"Quiet Channel"_s}, {u"stream_id"_s, 3}},
                              QJsonObject{{u"name"_s, kLongName}, {u"stream_id"_s, 4}},
                          })
                .toJson(QJsonDocument::Compact);
        const QByteArray panelGuide = listing({
            programme(u"Morning News"_s, u"Headlines, then the weather."_s, m_onAirStart,
                      m_onAirEnd, true),
            programme(u"Late Film"_s, QString(), m_lateStart, m_lateEnd, true),
            programme(u"Open End"_s, u"Runs until it stops."_s, m_openStart, std::nullopt, true),
            programme(u"No Start"_s, u"Nobody knows when."_s, std::nullopt, m_noStartEnd, true),
        });
        // Plain texts that happen to be valid Base64 ("Kids" and "Film" decode to bytes).
        const QByteArray plainGuide = listing({
            programme(u"Kids"_s, u"Cartoons all morning"_s, localAt(3600), localAt(7200), false),
            programme(u"Film"_s, QString(), localAt(7200), localAt(9000), false),
        });
        servePanel(
            m_server,
            {{u"get_live_categories"_s, jsonAnswer(categoriesAnswer({{u"7"_s, u"Sports"_s}}))},
             {u"get_live_streams"_s, jsonAnswer(channels)},
             {u"get_short_epg"_s, [=](const HttpRequest& request) {
                  const QString stream = request.queryValue(u"stream_id"_s).value_or(QString());
                  if (stream == u"1")
                      return jsonAnswer(panelGuide);
                  if (stream == u"2")
                      return jsonAnswer(plainGuide);
                  return jsonAnswer(R"({"epg_listings":[]})");
              }}});
    }

    void showsTheProgrammesAtTheViewersClock() {
        AppWindow app({1280, 900});
        openGuide(app, m_server.origin(), u"BBC One"_s);
        QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), u"EPG - BBC One"_s);
        QTRY_COMPARE(cards(app).size(), 4);
        const QList<QQuickItem*> shown = cards(app);
        QStringList titles;
        for (QQuickItem* card : shown)
            titles.append(textOf(card, u"programmeTitle"_s));
        QCOMPARE(titles,
                 (QStringList{u"Morning News"_s, u"Late Film"_s, u"Open End"_s, u"No Start"_s}));

        // On air: both ends at the viewer's clock, not the panel's texts, and the pill.
        QCOMPARE(textOf(shown[0], u"times"_s), clock(m_onAirStart) + u'\n' + clock(m_onAirEnd));
        QVERIFY(clock(m_onAirStart) != m_onAirStart.toTimeZone(kPanelZone).toString(u"HH:mm"_s));
        QCOMPARE(description(shown[0]), u"Headlines, then the weather."_s);
        QVERIFY(hasPill(shown[0]));
        QQuickItem* pill = shown[0]->findChild<QQuickItem*>(u"nowPill"_s);
        QCOMPARE(pill->property("radius").toReal(), 20.0);
        QQuickItem* pillText = pill->childItems().constFirst();
        QCOMPARE(pillText->property("text").toString(), u"NOW"_s);
        QCOMPARE(pillText->property("font").value<QFont>().pixelSize(), 12);
        QVERIFY(pillText->property("font").value<QFont>().bold());

        // Across midnight; no description: the title alone.
        QCOMPARE(textOf(shown[1], u"times"_s), u"21:30\n00:15"_s);
        QCOMPARE(description(shown[1]), u"(none)"_s);
        QVERIFY(!hasPill(shown[1]));
        // No end: the start over an empty line, and never on air.
        QCOMPARE(textOf(shown[2], u"times"_s), clock(m_openStart) + u'\n');
        QVERIFY(!hasPill(shown[2]));
        // No start: an empty first line.
        QCOMPARE(textOf(shown[3], u"times"_s), u'\n' + clock(m_noStartEnd));
        QVERIFY(!hasPill(shown[3]));
        QCOMPARE(textOf(shown[2], u"times"_s).section(u'\n', 0, 0).size(), 5);

        // The cards take no clicks; back returns to the channels.
        app.click(shown[1]);
        QTest::qWait(100);
        QCOMPARE(app.currentScreen()->objectName(), u"epgScreen"_s);
        app.click(onScreen(app, u"backButton"_s));
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
    }

    void plainTitlesAreShownAsSent() {
        AppWindow app({1280, 720});
        openGuide(app, m_server.origin(), u"Kids Channel"_s);
        QTRY_COMPARE(cards(app).size(), 2);
        QCOMPARE(textOf(cards(app)[0], u"programmeTitle"_s), u"Kids"_s);
        QCOMPARE(description(cards(app)[0]), u"Cartoons all morning"_s);
        QCOMPARE(textOf(cards(app)[1], u"programmeTitle"_s), u"Film"_s);
    }

    void anEmptyGuide() {
        AppWindow app({1280, 720});
        openGuide(app, m_server.origin(), u"Quiet Channel"_s);
        QQuickItem* message = onScreen(app, u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), u"No EPG data available"_s);
        QCOMPARE(message->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QVERIFY(cards(app).isEmpty());
    }

    void aGuideThatCannotBeReached() {
        auto server = std::make_unique<TestHttpServer>();
        const QByteArray channels = R"([{"name":"BBC One","stream_id":1}])";
        servePanel(*server, {{u"get_live_categories"_s,
                              jsonAnswer(categoriesAnswer({{u"7"_s, u"Sports"_s}}))},
                             {u"get_live_streams"_s, jsonAnswer(channels)}});
        AppWindow app({1280, 720});
        openGuide(app, server->origin(), u"BBC One"_s, [&server] { server.reset(); });
        QQuickItem* message = onScreen(app, u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(),
                 u"EPG is not available for this channel\nCan't reach the server. Check the server "
                 u"URL and your internet connection, then try again."_s);
        QCOMPARE(message->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QCOMPARE(message->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    }

    void aLongChannelNameIsCutInTheTitle() {
        AppWindow app({900, 600});
        openGuide(app, m_server.origin(), kLongName);
        QQuickItem* title = onScreen(app, u"titleText"_s);
        QCOMPARE(title->property("text").toString(), u"EPG - "_s + kLongName);
        QVERIFY(title->property("truncated").toBool());
        QCOMPARE(title->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
        QVERIFY(title->mapToScene({title->width(), 0}).x() <= 900);
    }

    void scrollsFromTheKeyboard() {
        AppWindow app({1280, 720});
        openGuide(app, m_server.origin(), u"BBC One"_s);
        // Too low for all four cards.
        app.view().resize(1280, 300);
        QQuickItem* guide = onScreen(app, u"guideList"_s);
        QTRY_VERIFY(guide->property("count").toInt() == 4);
        QTRY_VERIFY(guide->hasActiveFocus());
        // The list settles on its first card before a key comes.
        QTest::qWait(50);
        for (int i = 0; i < 3; ++i)
            app.pressKey(Qt::Key_Down);
        QCOMPARE(guide->property("currentIndex").toInt(), 3);
        QTRY_VERIFY(guide->property("contentY").toReal() > 0);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::GuideScreenTest)
#include "guide_screen_test.moc"
