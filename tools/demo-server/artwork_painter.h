#pragma once

#include "artwork_path.h"

#include <QByteArray>
#include <QString>

namespace kevora::demo {

/// Draws the pictures of the demo catalogue as PNG: a square channel logo, a movie poster and a
/// series cover (2:3), an episode still (16:9). Colours follow the seed, so neighbours differ and
/// the same item always looks the same. Needs a QGuiApplication for fonts.
class ArtworkPainter {
public:
    static QByteArray png(ArtworkKind kind, const QString& title, const QString& caption,
                          qint64 seed);
};

} // namespace kevora::demo
