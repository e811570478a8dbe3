#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kevora::demo {

/// What a picture of the catalogue shows, and so its shape.
enum class ArtworkKind { logo, poster, cover, still };

struct ArtworkRef {
    ArtworkKind kind = ArtworkKind::logo;
    qint64 id = 0;
};

/// The path a picture is served under: "/images/logo/<id>.png" for a logo,
/// "/images/<kind>/<id>.jpg" for the others.
QString artworkPath(ArtworkRef ref);
/// Reads a path made by artworkPath; none for any other path.
std::optional<ArtworkRef> parseArtworkPath(QByteArrayView path);

} // namespace kevora::demo
