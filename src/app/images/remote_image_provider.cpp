#include "app/images/remote_image_provider.h"

#include "app/images/remote_image_loader.h"
#include "app/images/remote_images.h"

#include <QMutexLocker>
#include <QThread>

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

void RemoteImageLoaderHandle::noteImageThread() {
    QMutexLocker lock(&m_mutex);
    QThread* thread = QThread::currentThread();
    if (m_imageThreadSide != nullptr && m_imageThreadSide->thread() == thread)
        return;
    auto* side = new QObject;
    m_imageThreadSide = side;
    QObject::connect(
        thread, &QThread::finished, side,
        [weak = weak_from_this(), side] {
            if (const auto self = weak.lock()) {
                QMutexLocker lock(&self->m_mutex);
                if (self->m_imageThreadSide == side)
                    self->m_imageThreadSide = nullptr;
            }
            delete side;
            // A pump that waited on this thread would otherwise never come.
            if (const auto self = weak.lock())
                self->postPump();
        },
        Qt::DirectConnection);
}

bool RemoteImageLoaderHandle::pumpAfterImageThread() {
    QMutexLocker lock(&m_mutex);
    if (m_imageThreadSide == nullptr)
        return false;
    // Queued behind the engine's own work on that thread, which it was handed before this.
    QMetaObject::invokeMethod(
        m_imageThreadSide, [self = shared_from_this()] { self->postPump(); }, Qt::QueuedConnection);
    return true;
}

void RemoteImageLoaderHandle::postPump() {
    QMutexLocker lock(&m_mutex);
    if (m_loader == nullptr)
        return;
    QMetaObject::invokeMethod(
        m_loader, [loader = m_loader] { loader->pump(); }, Qt::QueuedConnection);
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
    const std::optional<RemoteImages::Request> request = RemoteImages::requestOf(id);
    response->m_job =
        std::make_shared<RemoteImageJob>(request ? request->url : QUrl(), requestedSize, response,
                                         request ? request->cornerFraction : 0);
    response->m_loader = m_loader;
    m_loader->noteImageThread();
    m_loader->post(response->m_job);
    return response;
}

} // namespace kevora
