#include "artwork_path.h"

#include <QByteArray>
#include <array>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

constexpr std::array<std::pair<ArtworkKind, QByteArrayView>, 4> kindNames{{
    {ArtworkKind::logo, "logo"},
    {ArtworkKind::poster, "poster"},
    {ArtworkKind::cover, "cover"},
    {ArtworkKind::still, "still"},
}};

constexpr QByteArrayView prefix = "/images/";
constexpr QByteArrayView suffix = ".png";

} // namespace

QString artworkPath(ArtworkRef ref) {
    QByteArrayView kind;
    for (const auto& [k, name] : kindNames)
        if (k == ref.kind)
            kind = name;
    return QString::fromLatin1(prefix) + QString::fromLatin1(kind) + u'/' +
           QString::number(ref.id) + QString::fromLatin1(suffix);
}

std::optional<ArtworkRef> parseArtworkPath(QByteArrayView path) {
    if (!path.startsWith(prefix) || !path.endsWith(suffix))
        return std::nullopt;
    const QByteArrayView rest =
        path.sliced(prefix.size(), path.size() - prefix.size() - suffix.size());
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArrayView kind = rest.first(slash);
    const QByteArrayView digits = rest.sliced(slash + 1);
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    for (const auto& [k, name] : kindNames)
        if (kind == name)
            return ArtworkRef{k, digits.toLongLong()};
    return std::nullopt;
}

} // namespace kevora::demo
