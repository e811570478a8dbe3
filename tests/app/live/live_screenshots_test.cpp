// Real pixels on the OpenGL scene graph (X display): PNGs of the live channel list (wide and
// narrow) and of a guide with a programme on air, for people to look at, and the colours that
// only real rendering shows.
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/panel_api.h"
#include "support/screen_pixels.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// A logo: a coloured disc with a letter on a transparent ground.
QByteArray logo(QColor colour, QChar letter) {
    QImage image(160, 160, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill the ground around the disc would
    // be random instead of transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // The disc covers 8 to 152 of the 160 pixels each way, which leaves a clear margin of 8 on
    // every side.
    painter.drawEllipse(8, 8, 144, 144);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(90);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 160, 160), Qt::AlignCenter, QString(letter));
    // Painting ends before the image is read, so the painter is no longer active on it while it is
    // encoded.
    painter.end();
    return encodedImage(image);
}

// Builds one guide entry. Both fromNow and length are in seconds, and a negative fromNow puts the
// start in the past. Title and description go out as base64 of their UTF-8 bytes, and each time is
// given twice: as epoch seconds in a string and as local date text.
QJsonObject programme(const QString& title, const QString& description, qint64 fromNow,
                      qint64 length) {
    // Rounds the present down to a full five minutes before adding the offset, so the times in the
    // picture look like a real schedule. At 1000 seconds the base is 900. A start therefore lies
    // up to 299 seconds earlier than fromNow alone says.
    const qint64 start = (QDateTime::currentSecsSinceEpoch() / 300) * 300 + fromNow;
    const auto base64 = [](const QString& text) {
        return QString::fromLatin1(text.toUtf8().toBase64());
    };
    return QJsonObject{
        {u"title"_s, base64(title)},
        {u"description"_s, base64(description)},
        {u"start_timestamp"_s, QString::number(start)},
        {u"stop_timestamp"_s, QString::number(start + length)},
        {u"start"_s, QDateTime::fromSecsSinceEpoch(start).toString(u"yyyy-MM-dd HH:mm:ss"_s)},
        {u"end"_s,
         QDateTime::fromSecsSinceEpoch(start + length).toString(u"yyyy-MM-dd HH:mm:ss"_s)}};
}

class LiveScreenshotsTest : public QObject {
    Q_OBJECT

    void openChannels(AppWindow& app) {
        QVERIFY(app.signIn({.server = m_server.origin()}));
        // The category is asked for in capitals, although the server's answer spells it "UK |
        // Entertainment".
        openCategory(app, u"liveTvTile"_s, u"UK | ENTERTAINMENT"_s, u"liveTvScreen"_s);
        // Ten channels are served; more than five must be in the list because the wide test goes
        // on to use the row at index 5.
        QTRY_VERIFY(onScreen(app, u"channelList"_s)->property("count").toInt() > 5);
        app.moveMouseAway();
    }

    // Serves the panel's answers and the logo pictures alike. The tests share it and change none
    // of its answers.
    TestHttpServer m_server;

private Q_SLOTS:
    // Runs once, before the first window: the scene graph has to be chosen by then, and the colour
    // checks need one that draws real pixels.
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        const QList<std::tuple<QString, QColor, QChar>> logos{
            {u"one"_s, QColor(0xE5, 0x39, 0x35), u'1'},
            {u"news"_s, QColor(0x1E, 0x88, 0xE5), u'N'},
            {u"kids"_s, QColor(0xFD, 0xD8, 0x35), u'K'},
            {u"arts"_s, QColor(0x8E, 0x24, 0xAA), u'A'},
            {u"film"_s, QColor(0x43, 0xA0, 0x47), u'F'}};
        for (const auto& [name, colour, letter] : logos)
            m_server.route("/" + name.toUtf8() + ".png",
                           HttpResponse::withBody(logo(colour, letter), "image/png"));
        QJsonArray channels;
        // The order matters, since the tests pick rows by index: row 0 has the red "one" logo and
        // row 5 has no logo at all. "missing" has no route above, so that address leads to no
        // picture.
        const QList<std::pair<QString, QString>> entries{
            {u"BBC One HD"_s, u"one"_s},
            {u"Sky News"_s, u"news"_s},
            {u"Cartoon Kids"_s, u"kids"_s},
            {u"Arte Français"_s, u"arts"_s},
            {u"Film4 +1"_s, u"film"_s},
            {u"Local Radio Without a Logo"_s, QString()},
            {u"A channel with a name far too long to fit on one row of the list, however wide"_s,
             u"missing"_s},
            {u"Das Erste"_s, QString()},
            {u"Канал Россия"_s, u"news"_s},
            {u"NHK World"_s, u"one"_s},
        };
        int id = 1;
        for (const auto& [name, icon] : entries)
            channels.append(
                QJsonObject{{u"name"_s, name},
                            {u"stream_id"_s, id++},
                            {u"stream_icon"_s,
                             icon.isEmpty() ? QString() : m_server.url(u"/%1.png"_s.arg(icon))}});
        const QByteArray channelsAnswer = QJsonDocument(channels).toJson(QJsonDocument::Compact);
        // The programmes follow each other without a gap: -3600 + 3000 = -600, -600 + 2400 = 1800,
        // and so on. After rounding, "Morning Live" began 600 to 899 seconds ago and has at least
        // 1501 seconds left, so it stays on air while the tests run.
        const QByteArray guide =
            QJsonDocument(
                QJsonObject{
                    {u"epg_listings"_s,
                     QJsonArray{
                         programme(u"Breakfast"_s,
                                   u"The latest news, sport, business and weather from the "
                                   u"team, with guests and a look at the papers."_s,
                                   -3600, 3000),
                         programme(u"Morning Live"_s,
                                   u"Practical advice on the things that matter, live from the "
                                   u"studio: money, health and the home, with experts on hand "
                                   u"to answer questions sent in by viewers all morning."_s,
                                   -600, 2400),
                         programme(u"Homes Under the Hammer"_s, QString(), 1800, 3600),
                         programme(u"Bargain Hunt"_s, u"Two teams, one budget."_s, 5400, 2700),
                         programme(u"BBC News at One"_s, u"The headlines at one."_s, 8100, 1800),
                     }}})
                .toJson(QJsonDocument::Compact);
        servePanel(m_server, {{u"get_live_categories"_s,
                               jsonAnswer(categoriesAnswer({{u"1"_s, u"UK | Entertainment"_s}}))},
                              {u"get_live_streams"_s, jsonAnswer(channelsAnswer)},
                              {u"get_short_epg"_s, jsonAnswer(guide)}});
    }

    void channelsWide() {
        AppWindow app({1280, 720});
        openChannels(app);
        QList<QQuickItem*> rows;
        // The assignment is inside the condition, so each retry fetches the rows afresh and the
        // last fetch is the one kept. More than five rows make rows[5] a valid index below.
        QTRY_VERIFY((rows = channelRows(app)).size() > 5);
        QTRY_VERIFY(rows[0]->findChild<QQuickItem*>(u"logo"_s)->property("loaded").toBool());
        // A logo that fails does so after its request, like any other.
        QTRY_VERIFY(rows[5]->findChild<QQuickItem*>(u"logo"_s)->property("failed").toBool());
        // The keyboard's place: the second row's "EPG" button.
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Right);
        // One picture serves all the colour checks, so both logos must have settled before it is
        // taken and the list must not move afterwards.
        const QImage image = app.saveScreenshot(u"live_channels_wide"_s);
        // The picture is measured in device pixels and the items in logical ones; this ratio
        // converts between them.
        const qreal dpr = app.view().devicePixelRatio();
        // The play badge in the brand's colours, the heart in pink, the missing logo in cyan.
        QVERIFY(showsColour(image, rows[0]->findChild<QQuickItem*>(u"playBadge"_s),
                            QColor(0xB1, 0x4B, 0xF4), dpr, 14));
        QVERIFY(showsColour(image, rows[0]->findChild<QQuickItem*>(u"favoriteButton"_s),
                            QColor(0xE9, 0x3F, 0xD8), dpr, 14));
        QVERIFY(showsColour(image, rows[5]->findChild<QQuickItem*>(u"logoSquare"_s),
                            QColor(0x00, 0xE0, 0xE6), dpr, 14));
        // This red is the disc of the "one" logo, so finding it shows that the downloaded picture
        // itself was drawn.
        QVERIFY(showsColour(image, rows[0]->findChild<QQuickItem*>(u"logoSquare"_s),
                            QColor(0xE5, 0x39, 0x35), dpr, 14));
    }

    void channelsNarrowWithASearch() {
        AppWindow app({420, 800});
        openChannels(app);
        // Six of the ten names contain a Latin "n" in either case, among them the overlong one.
        app.type(onScreen(app, u"searchInput"_s), u"n"_s);
        QTRY_VERIFY(onScreen(app, u"channelList"_s)->property("count").toInt() > 3);
        app.saveScreenshot(u"live_channels_narrow"_s);
    }

    void guideWithAProgrammeOnAir() {
        AppWindow app({1000, 720});
        openChannels(app);
        QQuickItem* row = channelRows(app).first();
        app.click(row->findChild<QQuickItem*>(u"guideButton"_s));
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
        QList<QQuickItem*> cards;
        // Waits for exactly five cards, one for each programme served, so the indexes below match
        // the order of the guide.
        QTRY_VERIFY((cards = shownRows(onScreen(app, u"guideList"_s), u"guideCard"_s)).size() == 5);
        app.moveMouseAway();
        const QImage image = app.saveScreenshot(u"guide_now"_s);
        QQuickItem* pill = cards[1]->findChild<QQuickItem*>(u"nowPill"_s);
        QVERIFY(pill->isVisible());
        // "Breakfast" ended at least 600 seconds ago, so its card must not carry the pill.
        QVERIFY(!cards[0]->findChild<QQuickItem*>(u"nowPill"_s)->isVisible());
        QVERIFY(
            showsColour(image, pill, QColor(0x2D, 0x9C, 0xDB), app.view().devicePixelRatio(), 14));
    }
};

} // namespace
} // namespace kevora::test

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(kevora::test::LiveScreenshotsTest)
#include "live_screenshots_test.moc"
