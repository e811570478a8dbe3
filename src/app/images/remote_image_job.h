#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>
#include <atomic>
#include <functional>

namespace kevora {

/// One image an Image item waits for: where from, at what size, and where the image goes.
/// Shared between the engine's image thread, the loader's thread and the decoding thread.
class RemoteImageJob {
public:
    /// `url` is empty when the address was refused: the job then fails without any request.
    /// `deliver` hands the image to the waiting Image; it is called once, from any thread.
    RemoteImageJob(QUrl url, QSize requestedSize, std::function<void(QImage)> deliver,
                   double cornerFraction = 0)
        : m_url(std::move(url))
        , m_requestedSize(requestedSize)
        , m_cornerFraction(cornerFraction)
        , m_deliver(std::move(deliver)) {}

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
    /// counts; whatever waited for the image must not be touched after it.
    void finish(QImage image);

private:
    QUrl m_url;
    QSize m_requestedSize;
    double m_cornerFraction = 0;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    std::function<void(QImage)> m_deliver;
};

} // namespace kevora
