#include "backend/remote_images.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// The server's address travels inside the provider's address as Base64 (URL alphabet): the
// engine decodes percent escapes of an image address, so the original must not contain any.
constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

bool RemoteImages::isFetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QUrl RemoteImages::address(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty() || !isFetchable(QUrl(trimmed, QUrl::TolerantMode)))
        return {};
    return QUrl(u"image://"_s + QLatin1StringView(providerName) + u'/' +
                QString::fromLatin1(trimmed.toUtf8().toBase64(idEncoding)));
}

std::optional<QUrl> RemoteImages::remoteUrlOf(const QString& providerId) {
    const auto decoded = QByteArray::fromBase64Encoding(
        providerId.toLatin1(), idEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QUrl url(QString::fromUtf8(*decoded), QUrl::TolerantMode);
    if (!isFetchable(url))
        return std::nullopt;
    return url;
}

} // namespace kevora
