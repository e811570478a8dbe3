#pragma once

#include <QImage>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <deque>
#include <memory>
#include <unordered_map>

class QNetworkReply;

namespace kevora {

class RemoteImageJob;
class RemoteImageLoader;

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

/// Fetches the images the provider asks for, on the engine's thread, through the engine's
/// network access manager (and so its disk cache), a few at a time; decodes them off that thread
/// at the size shown. A job cancelled while it waits is dropped without a request, one cancelled
/// in flight is aborted. pump() picks the next job: the newest batch first (the images asked for
/// since it last ran, in the order asked), then those that waited longer. While a grid scrolls,
/// the tiles that just came into view are served before older ones, which are the likeliest to
/// have left already. Before it picks, everything the engine's image thread was already told to
/// do (the cancellations of a burst of tiles leaving, the requests of those coming) has reached
/// the loader, so that a freed slot never goes to an image whose cancellation is on its way.
class RemoteImageLoader : public QObject {
public:
    /// At most this many downloads at once: the connections one host gets.
    static constexpr int maxInFlight = 6;
    /// A larger answer is not an image we show; it is dropped.
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;
    /// A larger picture is not decoded: its pixels would hold four bytes each, and the decoder
    /// refuses (with a printed warning) anything over 256 MB.
    static constexpr qint64 maxPixels = 40LL * 1024 * 1024;
    static constexpr int transferTimeoutMs = 20000;

    explicit RemoteImageLoader(QObject* parent = nullptr);
    /// Aborts what is in flight: make it before the network access manager it uses, so that it
    /// goes first when both belong to one parent.
    ~RemoteImageLoader() override;

    void setNetwork(QNetworkAccessManager* network) { m_network = network; }

    /// What the provider holds to reach this loader from the engine's image thread.
    std::shared_ptr<RemoteImageLoaderHandle> handle() const { return m_handle; }

    void enqueue(std::shared_ptr<RemoteImageJob> job);
    void cancel(const std::shared_ptr<RemoteImageJob>& job);

    /// Decodes an image, scaled down (never up) to cover `requestedSize` with its own aspect
    /// ratio; a null image when the bytes are no image or too large. With a `cornerFraction`
    /// above 0 and both requested dimensions given, the picture is then cropped (centred) to the
    /// requested shape and its corners rounded with that radius over its width.
    static QImage decode(const QByteArray& bytes, QSize requestedSize, double cornerFraction = 0);

private:
    struct Download {
        std::shared_ptr<RemoteImageJob> job;
        bool fromCache = false;
    };

    /// Starts the next jobs once the events already queued here and on the engine's image thread
    /// (cancellations, more requests) are in: a slot that frees up then goes to an image still
    /// wanted.
    void schedulePump();
    friend class RemoteImageLoaderHandle;
    void pump();
    /// From the disk cache when it holds the image, however old; from the server otherwise.
    void start(std::shared_ptr<RemoteImageJob> job, bool mayUseCache = true);
    void finished(QNetworkReply* reply);

    QPointer<QNetworkAccessManager> m_network;
    std::shared_ptr<RemoteImageLoaderHandle> m_handle;
    /// Asked for since pump() last ran, in the order asked.
    std::deque<std::shared_ptr<RemoteImageJob>> m_arrived;
    /// In the order they will be started.
    std::deque<std::shared_ptr<RemoteImageJob>> m_waiting;
    std::unordered_map<QNetworkReply*, Download> m_inFlight;
    bool m_pumpScheduled = false;
};

} // namespace kevora
