#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kevora {

/// Where images named by a server (logos, posters, covers) are loaded from. Only http and https
/// addresses are ever fetched, through the app's own image provider; any other address (a local
/// file, a resource of the app, data, a relative path) is refused before anything is read.
class RemoteImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The name of the image provider that loads them.
    static constexpr auto providerName = "remote";

    using QObject::QObject;

    /// What an id of the image provider asks for.
    struct Request {
        QUrl url;
        /// When above 0: crop the picture to the shape of the size asked for (centred) and round
        /// its corners with this radius over its width; transparent outside them.
        double cornerFraction = 0;
    };

    /// The address an Image loads for a server's image address: the image provider's address of
    /// it, or an empty URL (nothing to load: show the fallback) for anything but http and https.
    Q_INVOKABLE static QUrl address(const QString& url);
    /// The same, for the picture cropped to the size it is decoded at and with its corners rounded
    /// (radius over width: `cornerFraction`), so that the scene draws it as it is, without a mask.
    Q_INVOKABLE static QUrl roundedAddress(const QString& url, double cornerFraction);

    /// What the image provider's id asks for; none for anything but an http or https address.
    static std::optional<Request> requestOf(const QString& providerId);
    /// The http or https address that the image provider's id stands for; none for anything else.
    static std::optional<QUrl> remoteUrlOf(const QString& providerId);
    /// Whether an address may be fetched: absolute, http or https, with a host.
    static bool isFetchable(const QUrl& url);
};

} // namespace kevora
