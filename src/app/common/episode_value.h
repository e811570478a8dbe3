#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// One episode of a series as QML hands it on to be played. QML reads what it shows; C++ takes
/// the episode back with episode().
class EpisodeValue {
    Q_GADGET
    QML_VALUE_TYPE(episode)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(qint64 season READ season CONSTANT)
    Q_PROPERTY(qint64 episodeNum READ episodeNum CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)

public:
    EpisodeValue() = default;
    explicit EpisodeValue(Episode episode)
        : m_episode(std::move(episode))
        , m_valid(true) {}

    QString title() const { return QString::fromStdString(m_episode.title); }
    qint64 season() const { return m_episode.season; }
    qint64 episodeNum() const { return m_episode.episodeNum; }
    bool isValid() const { return m_valid; }
    const Episode& episode() const { return m_episode; }

    friend bool operator==(const EpisodeValue&, const EpisodeValue&) = default;

private:
    Episode m_episode;
    bool m_valid = false;
};

} // namespace kevora
