// Starting where the user left a stream, and choosing its audio and subtitle tracks, with real
// libmpv playing a file with two voices and subtitles that ffmpeg makes at test time.
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "media/playback/player_tracks.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"

#include <QtTest>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::MediaTrack;
using kevora::MpvCore;
using kevora::Player;
using kevora::PlayerTracks;
using kevora::test::PlayerWindow;
using kevora::test::startTimeout;
using kevora::test::TestStreams;

// Each playing test opens its own window on the one set of streams that initTestCase makes, and
// cleanup tears that window down before the next test runs. Player state arrives asynchronously,
// so the tests poll for it with the QTRY macros and read plain values only afterwards. The label
// test needs no player and checks MediaTrack alone.
class PlayerTracksTest : public QObject {
    Q_OBJECT

    std::optional<TestStreams> m_streams;
    // Declared after m_streams, so it is destroyed first and a window never outlives the streams
    // it was given.
    std::unique_ptr<PlayerWindow> m_window;

    // The returned window belongs to m_window, so the reference holds only until cleanup or the
    // next call.
    PlayerWindow& startPlaying(double startSeconds = 0) {
        m_window = std::make_unique<PlayerWindow>();
        m_window->open(m_streams->url(u"/tracks.mkv"_s), startSeconds);
        m_window->attachView();
        return *m_window;
    }

    // An entry without a label yields an empty string instead of being skipped, so it still shows
    // up in a comparison.
    static QStringList labels(const QVariantList& entries) {
        QStringList shown;
        for (const QVariant& entry : entries)
            shown << entry.toMap().value(u"label"_s).toString();
        return shown;
    }

private Q_SLOTS:
    void initTestCase() {
        kevora::test::prepareMediaLibrary();
        m_streams.emplace();
        // A failure here makes Qt Test skip the test functions.
        QVERIFY2(m_streams->ok(), qPrintable(m_streams->error()));
    }

    void cleanup() {
        m_window.reset();
        // Waiting for the count to reach zero keeps one test's core from running on into the next.
        QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
    }

    void startsWhereAsked() {
        PlayerWindow& window = startPlaying(75);
        Player* player = window.player();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 5000);
        // Allows a start up to one second early and less than five seconds late around the
        // requested 75.
        QVERIFY2(player->position() >= 74 && player->position() < 80,
                 QByteArray::number(player->position()).constData());

        // The start was for that file alone: opened again, it plays from the beginning.
        player->open(kevora::MediaItem(m_streams->url(u"/tracks.mkv"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QVERIFY2(player->position() < 5, QByteArray::number(player->position()).constData());
    }

    void listsTracksAsTheStreamNamesThem() {
        PlayerTracks* tracks = startPlaying().player()->tracks();
        QTRY_COMPARE_WITH_TIMEOUT(tracks->audio().size(), 2, startTimeout);
        QCOMPARE(labels(tracks->audioEntries()),
                 (QStringList{u"English · eng"_s, u"Deutsch · deu"_s}));
        // This track has no title to show, so its language stands alone.
        QCOMPARE(labels(tracks->subtitleEntries()), QStringList{u"eng"_s});
        // The stream's defaults: the first voice, subtitles shown.
        QTRY_COMPARE(tracks->audioId(), tracks->audio()[0].id);
        QTRY_COMPARE(tracks->subtitleId(), tracks->subtitles()[0].id);
    }

    void switchingSetsWhatMpvPlays() {
        Player* player = startPlaying().player();
        PlayerTracks* tracks = player->tracks();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QTRY_COMPARE(tracks->audio().size(), 2);

        // Selection goes by track id, not by position in the list.
        const int german = tracks->audio()[1].id;
        tracks->selectAudio(german);
        QTRY_COMPARE(tracks->audioId(), german);
        QVERIFY(tracks->audio()[1].selected && !tracks->audio()[0].selected);

        // Zero is the id for no subtitle track.
        tracks->selectSubtitle(0);
        QTRY_COMPARE(tracks->subtitleId(), 0);
        tracks->selectSubtitle(tracks->subtitles()[0].id);
        QTRY_COMPARE(tracks->subtitleId(), tracks->subtitles()[0].id);

        // Playback went on throughout.
        const double at = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > at + 0.5, startTimeout);
    }

    void labelNamesWhatTheStreamGives_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("both") << u"deu"_s << u"Kommentar"_s << u"Kommentar · deu"_s;
        QTest::newRow("title alone") << QString() << u"Director"_s << u"Director"_s;
        QTest::newRow("language alone") << u"fra"_s << QString() << u"fra"_s;
        // Title and language are compared without regard to case, so this gives "ENG" and not "ENG
        // · eng".
        QTest::newRow("title is the language") << u"eng"_s << u"ENG"_s << u"ENG"_s;
        // A title of only spaces counts as none, which leaves the number passed to label().
        QTest::newRow("neither") << QString() << u"  "_s << u"Track 3"_s;
    }

    void labelNamesWhatTheStreamGives() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, label);
        // The id 5 differs from the argument 3, so "Track 3" can only come from the argument.
        QCOMPARE((MediaTrack{.id = 5, .language = language, .title = title}).label(3), label);
    }
};

QTEST_MAIN(PlayerTracksTest)
#include "player_tracks_test.moc"
