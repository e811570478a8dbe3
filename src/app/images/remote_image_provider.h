#pragma once

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QSize>
#include <memory>

namespace kevora {

class RemoteImageJob;
class RemoteImageLoaderHandle;

/// The engine's handle on one job. A failure is delivered as a null image without an error
/// text: the engine prints every error text of an image, and a failing image must print nothing.
class RemoteImageResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override;
    void cancel() override;

private:
    friend class RemoteImageProvider;

    void deliver(QImage image);

    QImage m_image;
    std::shared_ptr<RemoteImageJob> m_job;
    std::shared_ptr<RemoteImageLoaderHandle> m_loader;
};

/// The image provider "image://remote/<id>" (see RemoteImages::address): hands every request to
/// the loader, which fetches it on the engine's thread and decodes it at the size shown.
class RemoteImageProvider : public QQuickAsyncImageProvider {
public:
    explicit RemoteImageProvider(std::shared_ptr<RemoteImageLoaderHandle> loader)
        : m_loader(std::move(loader)) {}

    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;

private:
    std::shared_ptr<RemoteImageLoaderHandle> m_loader;
};

} // namespace kevora
