#pragma once

#include "media/media_export.h"

#include <QMetaType>
#include <QString>

namespace kevora {

/// One playable resource, described by its URL alone: no extra headers, no start position.
class KEVORA_MEDIA_EXPORT MediaItem {
    Q_GADGET
    Q_PROPERTY(QString url READ url CONSTANT)
public:
    MediaItem() = default;
    explicit MediaItem(QString url)
        : m_url(std::move(url)) {}

    const QString& url() const { return m_url; }

private:
    QString m_url;
};

} // namespace kevora

Q_DECLARE_METATYPE(kevora::MediaItem)
