#pragma once

#include "media/media_export.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kevora {

class MpvController;

/// One audio or subtitle track of the open file, named as the stream names it.
struct KEVORA_MEDIA_EXPORT MediaTrack {
    int id = 0; ///< mpv's track id, unique per type
    QString language;
    QString title;
    bool selected = false;

    /// What a menu shows: the title and the language ("Commentary · eng"), either one alone,
    /// or "Track <n>" when the stream names neither.
    QString label(int number) const;
};

/// The audio and subtitle tracks of a player's open file, and the choice between them. Follows
/// mpv's track list; choosing sets mpv's "aid" or "sid" without waiting.
class KEVORA_MEDIA_EXPORT PlayerTracks : public QObject {
    Q_OBJECT
    /// Each a map with "id", "label" and "selected", in the stream's order.
    Q_PROPERTY(QVariantList audio READ audioEntries NOTIFY changed)
    Q_PROPERTY(QVariantList subtitles READ subtitleEntries NOTIFY changed)
    /// The chosen track's id; 0 when none (subtitles off).
    Q_PROPERTY(int audioId READ audioId NOTIFY changed)
    Q_PROPERTY(int subtitleId READ subtitleId NOTIFY changed)
public:
    explicit PlayerTracks(MpvController* controller, QObject* parent = nullptr);

    const QList<MediaTrack>& audio() const { return m_audio; }
    const QList<MediaTrack>& subtitles() const { return m_subtitles; }
    QVariantList audioEntries() const;
    QVariantList subtitleEntries() const;
    int audioId() const;
    int subtitleId() const;

    /// Follows another controller's core from now on (null: none); the lists start empty.
    void setController(MpvController* controller);

    Q_INVOKABLE void selectAudio(int id);
    /// 0 turns subtitles off.
    Q_INVOKABLE void selectSubtitle(int id);

Q_SIGNALS:
    void changed();

private:
    void onPropertyChanged(const QByteArray& name, const QVariant& value);

    MpvController* m_controller = nullptr;
    QList<MediaTrack> m_audio;
    QList<MediaTrack> m_subtitles;
};

} // namespace kevora
