#pragma once

#include "artwork_path.h"
#include "demo_catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace kevora::demo {

/// The JSON bodies of the player API for the demo catalogue, shaped like the answers of real
/// panels: their members, their mix of numbers and numeric strings, their escapes.
class PlayerApiAnswers {
public:
    /// `origin` is the server address that picture URLs start with. With
    /// `emptyObjectsAsArrays`, empty objects go out as `[]`, as PHP panels often send them.
    /// Wall-clock texts are written in `zone`, the zone the panel's clock runs in.
    PlayerApiAnswers(const DemoCatalogue& catalogue, QString origin, bool emptyObjectsAsArrays,
                     QTimeZone zone);

    /// The sign-in answer: the account accepted, and the server's details.
    QByteArray account(const QString& username, const QString& password, quint16 port,
                       const QDateTime& now) const;
    QByteArray categories(DemoSection section) const;
    /// The items of one category, or of the whole section without one.
    QByteArray streams(DemoSection section, const std::optional<QString>& categoryId) const;
    /// Seasons, details and episodes of a series; empty members for an unknown id.
    QByteArray seriesInfo(qint64 seriesId) const;
    /// The programmes of a channel from the one on air at `now` on, `limit` of them, as panels
    /// send them: titles and descriptions in Base64, "start" and "end" as wall-clock texts in the
    /// panel's zone, and Unix time stamps beside them.
    QByteArray shortEpg(qint64 streamId, int limit, const QDateTime& now) const;

private:
    QString imageUrl(ArtworkKind kind, qint64 id) const;
    /// "yyyy-MM-dd HH:mm:ss" in the panel's zone.
    QString wallClockText(qint64 secondsSinceEpoch) const;

    const DemoCatalogue& m_catalogue;
    QString m_origin;
    bool m_emptyObjectsAsArrays;
    QTimeZone m_zone;
};

} // namespace kevora::demo
