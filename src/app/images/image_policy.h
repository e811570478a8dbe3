#pragma once

#include <QString>

class QQmlEngine;

namespace kevora {

/// How the app loads the images that servers name (see RemoteImages and RemoteImage.qml): the
/// engine's network access managers keep answers in a bounded disk cache, and the "remote" image
/// provider fetches http and https addresses alone, a few at a time, decoded at the size shown,
/// printing nothing when one fails. The app's entry and the test windows install it alike.
namespace ImagePolicy {

/// The most the disk cache holds; the oldest answers go first.
inline constexpr qint64 maxCacheBytes = 200LL * 1024 * 1024;

/// The cache folder under the user's cache folder.
QString defaultCacheFolder();

/// Sets up `engine` before it loads its first QML: the network access manager factory with the
/// disk cache in `cacheFolder`, and the image provider. The engine owns what is made here. The
/// image decoders' own messages are switched off for the process.
void install(QQmlEngine* engine, const QString& cacheFolder);

} // namespace ImagePolicy
} // namespace kevora
