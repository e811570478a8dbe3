// Which sound outputs a file tries: the one that answered first, the silent one while nothing
// changed since none answered, all of them again once something did.
#include "media/playback/audio_output_choice.h"

#include <QtTest>

using kevora::AudioOutputChoice;

class AudioOutputChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesFromWhatAnswered_data();
    void choosesFromWhatAnswered();
    void triesAllAgainOnceTheSoundSystemsChange();
};

namespace {

const QList<QByteArray> outputs{"pipewire", "pulse", "alsa", "jack"};
const QByteArray all = "pipewire,pulse,alsa,jack";

} // namespace

void AudioOutputChoiceTest::choosesFromWhatAnswered_data() {
    // Each step: what mpv reported as opened, for what it was given (the choice of that moment).
    QTest::addColumn<QByteArrayList>("openedInTurn");
    QTest::addColumn<QByteArray>("next");
    QTest::newRow("nothing known yet") << QByteArrayList{} << all;
    QTest::newRow("the first answered") << QByteArrayList{"pipewire"} << all;
    QTest::newRow("a later one answered: first from now on")
        << QByteArrayList{"pulse"} << QByteArray("pulse,pipewire,alsa,jack");
    QTest::newRow("none answered: silent") << QByteArrayList{"null"} << QByteArray("null");
    QTest::newRow("silent stays silent") << QByteArrayList{"null", "null"} << QByteArray("null");
    QTest::newRow("once one answered, never silent")
        << QByteArrayList{"alsa", "alsa"} << QByteArray("alsa,pipewire,pulse,jack");
    QTest::newRow("gone after it answered: silent")
        << QByteArrayList{"pulse", "null"} << QByteArray("null");
    QTest::newRow("an output it does not know is no news") << QByteArrayList{"sdl"} << all;
    QTest::newRow("unavailable is no news") << QByteArrayList{""} << all;
}

void AudioOutputChoiceTest::choosesFromWhatAnswered() {
    QFETCH(QByteArrayList, openedInTurn);
    QFETCH(QByteArray, next);
    AudioOutputChoice choice(outputs, [] { return QByteArray("unchanged"); });
    for (const QByteArray& output : openedInTurn)
        choice.opened(output, choice.next());
    QCOMPARE(choice.next(), next);
}

void AudioOutputChoiceTest::triesAllAgainOnceTheSoundSystemsChange() {
    QByteArray state = "no server";
    AudioOutputChoice choice(outputs, [&] { return state; });
    choice.opened("null", choice.next());
    QCOMPARE(choice.next(), QByteArray("null"));

    // A file that was sent straight to the silent output proves nothing: still silent.
    choice.opened("null", "null");
    QCOMPARE(choice.next(), QByteArray("null"));

    state = "server started";
    QCOMPARE(choice.next(), all);
    choice.opened("pipewire", choice.next());
    QCOMPARE(choice.next(), all);
}

QTEST_APPLESS_MAIN(AudioOutputChoiceTest)
#include "audio_output_choice_test.moc"
