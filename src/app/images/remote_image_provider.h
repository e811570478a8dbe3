#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QSize>
#include <QUrl>
#include <atomic>
#include <memory>

namespace kevora {

class RemoteImageLoader;
class RemoteImageResponse;

/// One image an Image item waits for: where from, at what size, and the response to finish.
/// Shared between the engine's image thread, the loader's thread and the decoding thread.
class RemoteImageJob {
public:
    /// `url` is empty when the address was refused: the job then fails without any request.
    RemoteImageJob(QUrl url, QSize requestedSize, RemoteImageResponse* response,
                   double cornerFraction = 0)
        : m_url(std::move(url))
        , m_requestedSize(requestedSize)
        , m_cornerFraction(cornerFraction)
        , m_response(response) {}

    const QUrl& url() const { return m_url; }
    /// The size the image is shown at, in device pixels; a dimension of 0 or less is free.
    QSize requestedSize() const { return m_requestedSize; }
    /// Above 0: the picture is cropped to the requested shape and its corners rounded (radius
    /// over width).
    double cornerFraction() const { return m_cornerFraction; }

    /// Set when the Image no longer wants the image (it scrolled out of view, its item went).
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    void cancel() { m_cancelled.store(true, std::memory_order_release); }

    /// Hands the image to the waiting Image; a null image shows its fallback. Only the first call
    /// counts; the response must not be touched after it.
    void finish(QImage image);

private:
    QUrl m_url;
    QSize m_requestedSize;
    double m_cornerFraction = 0;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    RemoteImageResponse* m_response;
};

/// The engine's handle on one job. A failure is delivered as a null image without an error
/// text: the engine prints every error text of an image, and a failing image must print nothing.
class RemoteImageResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override;
    void cancel() override;

private:
    friend class RemoteImageJob;
    friend class RemoteImageProvider;

    void deliver(QImage image);

    QImage m_image;
    std::shared_ptr<RemoteImageJob> m_job;
    std::shared_ptr<class RemoteImageLoaderHandle> m_loader;
};

/// The loader as the engine's image thread reaches it: jobs are posted to it while it exists,
/// and fail at once after it is gone.
class RemoteImageLoaderHandle : public std::enable_shared_from_this<RemoteImageLoaderHandle> {
public:
    explicit RemoteImageLoaderHandle(RemoteImageLoader* loader)
        : m_loader(loader) {}

    void post(std::shared_ptr<RemoteImageJob> job);
    void postCancel(std::shared_ptr<RemoteImageJob> job);
    /// Called on the engine's image thread with each request: remembers that thread.
    void noteImageThread();
    /// Has the loader pump once the engine's image thread has handed over everything it was
    /// already told to do. The engine releases the images of a burst (tiles leaving a grid) on
    /// the loader's thread all at once, but cancels them one by one on its image thread; a slot
    /// that frees up meanwhile then goes to an image still wanted, not to one whose cancellation
    /// is still on its way. False (nothing posted) while no image thread is known.
    bool pumpAfterImageThread();
    /// Called by the loader as it goes.
    void detach();

private:
    void postPump();

    QMutex m_mutex;
    RemoteImageLoader* m_loader;
    /// Lives on the engine's image thread; deleted (and forgotten) as that thread ends.
    QObject* m_imageThreadSide = nullptr;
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
