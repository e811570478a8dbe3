#pragma once

#include "media/playback/media_item.h"
#include "media/playback/player.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// Starts a movie or an episode where the account's user left it, and remembers where they leave
/// it. Only items named by type and id take part ("movie:17", "episode:100001"); live channels
/// and items opened without a name always start at the beginning and leave nothing behind.
class PlayerResume : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    /// Where playback was resumed, in seconds; -1 when it started at the beginning.
    Q_PROPERTY(double resumedAt READ resumedAt NOTIFY resumedAtChanged)
    /// resumedAt as the controls show times ("12:34", "1:02:03").
    Q_PROPERTY(QString resumedAtText READ resumedAtText NOTIFY resumedAtChanged)

public:
    explicit PlayerResume(Player* player, QObject* parent = nullptr);

    double resumedAt() const { return m_resumedAt; }
    QString resumedAtText() const;

    /// Opens `media` on the player: at the remembered place of `item` for the account with
    /// `accountKey`, or from the beginning. The place is looked up first, so that the picture
    /// starts there rather than jumping.
    void open(const MediaItem& media, const QString& accountKey, const QString& item);
    /// Back to the beginning; the place is forgotten when the user leaves before a minute.
    Q_INVOKABLE void startOver();
    /// Records where the user leaves the item. Only once, and only if it ever played: a stream that
    /// never started keeps the place remembered earlier.
    void leave();

Q_SIGNALS:
    void resumedAtChanged();

private:
    void onProgress();
    void setResumedAt(double seconds);

    QPointer<Player> m_player;
    QString m_accountKey;
    QString m_item;
    double m_resumedAt = -1;
    // The last place and length seen while the file played; a file that fails or ends makes
    // position and duration go to 0, which must not count as leaving at the start.
    double m_position = 0;
    double m_duration = 0;
    bool m_played = false;
    bool m_left = false;
};

} // namespace kevora
