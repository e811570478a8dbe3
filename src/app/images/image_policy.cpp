#include "app/images/image_policy.h"

#include "app/images/remote_image_loader.h"
#include "app/images/remote_image_provider.h"
#include "app/images/remote_images.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kevora::ImagePolicy {
namespace {

/// Gives every network access manager the engine makes the disk cache in one folder. The app's
/// images all load through the manager of the engine's own thread (the loader's), so one cache
/// object at a time writes there.
class CachingNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit CachingNetworkFactory(QString folder)
        : m_folder(std::move(folder)) {}

    QNetworkAccessManager* create(QObject* parent) override {
        auto* manager = new QNetworkAccessManager(parent);
        auto* cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(m_folder);
        cache->setMaximumCacheSize(maxCacheBytes);
        manager->setCache(cache);
        return manager;
    }

private:
    QString m_folder;
};

/// Keeps the factory as long as the engine: the engine does not own its factory.
class FactoryKeeper : public QObject {
public:
    FactoryKeeper(std::unique_ptr<QQmlNetworkAccessManagerFactory> factory, QObject* parent)
        : QObject(parent)
        , m_factory(std::move(factory)) {}

private:
    std::unique_ptr<QQmlNetworkAccessManagerFactory> m_factory;
};

} // namespace

QString defaultCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/images"_s;
}

void install(QQmlEngine* engine, const QString& cacheFolder) {
    // The image decoders complain about every broken image a server sends ("Corrupt JPEG
    // data", "libpng warning"); a failing image shows its fallback and prints nothing.
    QLoggingCategory::setFilterRules(u"qt.gui.imageio*=false"_s);
    auto factory = std::make_unique<CachingNetworkFactory>(cacheFolder);
    engine->setNetworkAccessManagerFactory(factory.get());
    new FactoryKeeper(std::move(factory), engine);

    // The loader before the manager: children go in the order they came.
    auto* loader = new RemoteImageLoader(engine);
    loader->setNetwork(engine->networkAccessManager());
    engine->addImageProvider(QString::fromLatin1(RemoteImages::providerName),
                             new RemoteImageProvider(loader->handle()));
}

} // namespace kevora::ImagePolicy
