#include "app/images/remote_image_provider.h"

#include "app/images/remote_image_job.h"
#include "app/images/remote_image_loader.h"
#include "app/images/remote_images.h"

namespace kevora {

QQuickTextureFactory* RemoteImageResponse::textureFactory() const {
    // Null for a null image: the Image becomes Ready with nothing to draw, and no error text.
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void RemoteImageResponse::cancel() {
    m_job->cancel();
    m_loader->postCancel(m_job);
}

void RemoteImageResponse::deliver(QImage image) {
    m_image = std::move(image);
    Q_EMIT finished();
}

QQuickImageResponse* RemoteImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& requestedSize) {
    auto* response = new RemoteImageResponse;
    // A refused address still goes through the loader, so that it finishes like any failure:
    // later, on another thread, with nothing read.
    const std::optional<RemoteImages::Request> request = RemoteImages::requestOf(id);
    response->m_job = std::make_shared<RemoteImageJob>(
        request ? request->url : QUrl(), requestedSize,
        [response](QImage image) { response->deliver(std::move(image)); },
        request ? request->cornerFraction : 0);
    response->m_loader = m_loader;
    m_loader->noteImageThread();
    m_loader->post(response->m_job);
    return response;
}

} // namespace kevora
