/*
 * Translates between a picture reference and its URL path in both directions. artworkPath() and
 * parseArtworkPath() share the kind names, the prefix and suffixOf(), so a path written for a
 * non-negative id of up to 15 digits reads back as the same reference.
 */
#include "artwork_path.h"

#include <QByteArray>
#include <array>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

// A kind without a row here would get a path with an empty kind name and could not be read back.
constexpr std::array<std::pair<ArtworkKind, QByteArrayView>, 4> kindNames{{
    {ArtworkKind::logo, "logo"},
    {ArtworkKind::poster, "poster"},
    {ArtworkKind::cover, "cover"},
    {ArtworkKind::still, "still"},
}};

constexpr QByteArrayView prefix = "/images/";

/// Logos are PNG (they have transparent corners); the other pictures are JPEG, which the server
/// makes several times faster, so that a grid scrolled fast gets its posters in time.
QByteArrayView suffixOf(ArtworkKind kind) {
    return kind == ArtworkKind::logo ? QByteArrayView(".png") : QByteArrayView(".jpg");
}

} // namespace

QString artworkPath(ArtworkRef ref) {
    QByteArrayView kind;
    for (const auto& [k, name] : kindNames)
        if (k == ref.kind)
            kind = name;
    return QString::fromLatin1(prefix) + QString::fromLatin1(kind) + u'/' +
           QString::number(ref.id) + QString::fromLatin1(suffixOf(ref.kind));
}

std::optional<ArtworkRef> parseArtworkPath(QByteArrayView path) {
    const qsizetype dot = path.lastIndexOf('.');
    // The second test also covers a missing dot (-1) and keeps the length given to sliced() from
    // going negative.
    if (!path.startsWith(prefix) || dot < prefix.size())
        return std::nullopt;
    const QByteArrayView rest = path.sliced(prefix.size(), dot - prefix.size());
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArrayView kind = rest.first(slash);
    const QByteArrayView digits = rest.sliced(slash + 1);
    // Fifteen digits fit a qint64, so toLongLong() below can't overflow.
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // The suffix must suit the kind: "/images/logo/5.jpg" gives nothing.
    for (const auto& [k, name] : kindNames)
        if (kind == name && path.sliced(dot) == suffixOf(k))
            return ArtworkRef{k, digits.toLongLong()};
    return std::nullopt;
}

} // namespace kevora::demo
