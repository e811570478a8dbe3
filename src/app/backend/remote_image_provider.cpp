#include "backend/remote_image_provider.h"

#include "backend/remote_image_loader.h"
#include "backend/remote_images.h"

#include <QMutexLocker>

namespace kevora {

void RemoteImageJob::finish(QImage image) {
    if (m_finished.exchange(true, std::memory_order_acq_rel))
        return;
    m_response->deliver(std::move(image));
}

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

void RemoteImageLoaderHandle::post(std::shared_ptr<RemoteImageJob> job) {
    QMutexLocker lock(&m_mutex);
    if (m_loader == nullptr) {
        job->finish({});
        return;
    }
    QMetaObject::invokeMethod(
        m_loader, [loader = m_loader, job = std::move(job)] { loader->enqueue(job); },
        Qt::QueuedConnection);
}

void RemoteImageLoaderHandle::postCancel(std::shared_ptr<RemoteImageJob> job) {
    QMutexLocker lock(&m_mutex);
    if (m_loader == nullptr)
        return;
    QMetaObject::invokeMethod(
        m_loader, [loader = m_loader, job = std::move(job)] { loader->cancel(job); },
        Qt::QueuedConnection);
}

void RemoteImageLoaderHandle::detach() {
    QMutexLocker lock(&m_mutex);
    m_loader = nullptr;
}

QQuickImageResponse* RemoteImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& requestedSize) {
    auto* response = new RemoteImageResponse;
    // A refused address still goes through the loader, so that it finishes like any failure:
    // later, on another thread, with nothing read.
    response->m_job = std::make_shared<RemoteImageJob>(
        RemoteImages::remoteUrlOf(id).value_or(QUrl()), requestedSize, response);
    response->m_loader = m_loader;
    m_loader->post(response->m_job);
    return response;
}

} // namespace kevora
