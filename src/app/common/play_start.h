#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace kevora {

class XtreamApi;

/// One start of a stream from a screen: what the recent list records of it and what the player
/// is given. The address carries the account's password: hand it on, never keep or show it.
struct PlayStart {
    QString recordTitle;         ///< the recent list's title
    QString url;                 ///< the playable address
    std::optional<QString> icon; ///< the recent list's picture; none when the server gave none
    QString playerTitle;         ///< what the player shows
    QString resumeKey;           ///< names a movie or an episode for resuming; empty otherwise

    /// A channel, a movie or a series item, by `client`'s address: recorded and shown under its
    /// name, with its logo or poster; a movie resumes by its type and id.
    static PlayStart ofItem(const XtreamApi& client, const StreamItem& item);
    /// An episode of `series`, by `client`'s address: recorded as "<series name> - <episode
    /// title>" with the series' picture, shown under the episode's title alone, resumed by the
    /// episode's id.
    static PlayStart ofEpisode(const XtreamApi& client, const StreamItem& series,
                               const Episode& episode);
    /// The recent list's title of an episode.
    static QString episodeRecordTitle(const QString& seriesName, const QString& episodeTitle);

    /// Records the start as the newest entry of the recent list. Fails when the list cannot be
    /// written.
    QCoro::Task<> record() const;
    /// Records the start, then, while `receiver` still exists, gives `done` whether it was
    /// recorded. Not recorded, a start opens nothing.
    void recordThen(QObject* receiver, std::function<void(bool recorded)> done) const;
};

} // namespace kevora
