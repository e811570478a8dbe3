#include "app/images/remote_images.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// The server's address travels inside the provider's address as Base64 (URL alphabet): the
// engine decodes percent escapes of an image address, so the original must not contain any.
constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// What follows the address (whose alphabet has no slash) to ask for rounded corners.
constexpr auto roundedMark = u"/rounded/";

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

QUrl RemoteImages::roundedAddress(const QString& url, double cornerFraction) {
    const QUrl plain = address(url);
    if (plain.isEmpty() || !(cornerFraction > 0) || cornerFraction > 1)
        return plain;
    return QUrl(plain.toString() + roundedMark + QString::number(cornerFraction, 'g', 6));
}

std::optional<RemoteImages::Request> RemoteImages::requestOf(const QString& providerId) {
    Request request;
    QStringView encoded = providerId;
    if (const qsizetype mark = providerId.indexOf(roundedMark); mark >= 0) {
        bool ok = false;
        const double fraction =
            QStringView(providerId).sliced(mark + QStringView(roundedMark).size()).toDouble(&ok);
        if (!ok || !(fraction > 0) || fraction > 1)
            return std::nullopt;
        request.cornerFraction = fraction;
        encoded = encoded.first(mark);
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded.toLatin1(), idEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    request.url = QUrl(QString::fromUtf8(*decoded), QUrl::TolerantMode);
    if (!isFetchable(request.url))
        return std::nullopt;
    return request;
}

std::optional<QUrl> RemoteImages::remoteUrlOf(const QString& providerId) {
    const std::optional<Request> request = requestOf(providerId);
    if (!request)
        return std::nullopt;
    return request->url;
}

} // namespace kevora
