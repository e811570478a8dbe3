/*
 * Mirrors mpv's track list as separate audio and subtitle lists and turns a viewer's choice into a
 * property write. Reports from the observed controller fill the lists, and the entry and id
 * getters read from them. Selecting a track leaves the lists untouched, so a choice shows up here
 * only once mpv reports it back.
 */
#include "media/playback/player_tracks.h"

#include "media/mpv/mpv_controller.h"
#include "media/mpv/mpv_names.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

QVariantList entriesOf(const QList<MediaTrack>& tracks) {
    QVariantList entries;
    // The label number is the place in this list counted from 1, not mpv's id: a nameless first
    // track with id 4 reads "Track 1".
    for (qsizetype i = 0; i < tracks.size(); ++i)
        entries.append(QVariantMap{{u"id"_s, tracks[i].id},
                                   {u"label"_s, tracks[i].label(int(i) + 1)},
                                   {u"selected"_s, tracks[i].selected}});
    return entries;
}

int selectedId(const QList<MediaTrack>& tracks) {
    for (const MediaTrack& track : tracks)
        if (track.selected)
            return track.id;
    return 0;
}

} // namespace

QString MediaTrack::label(int number) const {
    const QString name = title.trimmed();
    const QString lang = language.trimmed();
    // Title "English" with language "english" gives just "English"; "Commentary" with "en" gives
    // "Commentary · en".
    if (!name.isEmpty() && !lang.isEmpty() && name.compare(lang, Qt::CaseInsensitive) != 0)
        return name + u" · "_s + lang;
    if (!name.isEmpty())
        return name;
    if (!lang.isEmpty())
        return lang;
    return u"Track "_s + QString::number(number);
}

PlayerTracks::PlayerTracks(MpvController* controller, QObject* parent)
    : QObject(parent) {
    setController(controller);
}

void PlayerTracks::setController(MpvController* controller) {
    // Without this, a late report from the former controller could overwrite the new one's lists.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // Ids belong to the core that reported them, so the old lists go before the new controller is
    // observed; listeners see empty lists meanwhile.
    if (!m_audio.isEmpty() || !m_subtitles.isEmpty()) {
        m_audio.clear();
        m_subtitles.clear();
        Q_EMIT changed();
    }
    if (!m_controller)
        return;
    connect(m_controller, &MpvController::propertyChanged, this, &PlayerTracks::onPropertyChanged);
    m_controller->observe(mpv::property::trackList, MpvController::Format::Node);
}

QVariantList PlayerTracks::audioEntries() const {
    return entriesOf(m_audio);
}

QVariantList PlayerTracks::subtitleEntries() const {
    return entriesOf(m_subtitles);
}

int PlayerTracks::audioId() const {
    return selectedId(m_audio);
}

int PlayerTracks::subtitleId() const {
    return selectedId(m_subtitles);
}

void PlayerTracks::selectAudio(int id) {
    if (m_controller && id > 0)
        m_controller->setProperty(mpv::property::audioTrack, qlonglong(id));
}

void PlayerTracks::selectSubtitle(int id) {
    if (!m_controller)
        return;
    // Zero is also what subtitleId() returns when nothing is selected, so handing that value back
    // keeps subtitles off. selectAudio() ignores it instead.
    if (id > 0)
        m_controller->setProperty(mpv::property::subtitleTrack, qlonglong(id));
    else
        m_controller->setProperty(mpv::property::subtitleTrack, u"no"_s);
}

void PlayerTracks::onPropertyChanged(const QByteArray& name, const QVariant& value) {
    if (name != mpv::property::trackList)
        return;
    QList<MediaTrack> audio;
    QList<MediaTrack> subtitles;
    for (const QVariant& entry : value.toList()) {
        const QVariantMap track = entry.toMap();
        const QString type = track.value(u"type"_s).toString();
        MediaTrack read{.id = track.value(u"id"_s).toInt(),
                        .language = track.value(u"lang"_s).toString(),
                        .title = track.value(u"title"_s).toString(),
                        .selected = track.value(u"selected"_s).toBool()};
        if (type == u"audio")
            audio.append(read);
        else if (type == u"sub")
            subtitles.append(read);
    }
    const auto same = [](const QList<MediaTrack>& a, const QList<MediaTrack>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const MediaTrack& x, const MediaTrack& y) {
                              return x.id == y.id && x.language == y.language &&
                                     x.title == y.title && x.selected == y.selected;
                          });
    };
    // Reports that differ only in other track types or in fields not read above stop here. A
    // changed order does count, since the fallback labels depend on it.
    if (same(audio, m_audio) && same(subtitles, m_subtitles))
        return;
    m_audio = std::move(audio);
    m_subtitles = std::move(subtitles);
    Q_EMIT changed();
}

} // namespace kevora
