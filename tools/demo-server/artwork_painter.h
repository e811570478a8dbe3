#pragma once

#include "artwork_path.h"

#include <QByteArray>
#include <QString>

namespace kevora::demo {

/// Draws the pictures of the demo catalogue: a square channel logo (PNG), a movie poster and a
/// series cover (2:3), an episode still (16:9) (JPEG). Colours follow the seed, so neighbours
/// differ and the same item always looks the same. Needs a QGuiApplication for fonts.
class ArtworkPainter {
public:
    /// The encoded picture; its format is that of mediaType(kind).
    static QByteArray encoded(ArtworkKind kind, const QString& title, const QString& caption,
                              qint64 seed);
    /// "image/png" or "image/jpeg".
    static QByteArray mediaType(ArtworkKind kind);
};

} // namespace kevora::demo
