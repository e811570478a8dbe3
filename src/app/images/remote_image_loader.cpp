/*
 * Downloads images on the loader's thread and decodes them on the global thread pool. Other
 * threads go through the handle, which turns their calls into queued events for enqueue() and
 * cancel(). A job moves from m_arrived through m_waiting to m_inFlight; pump() fills the free
 * slots, and finished() frees one and schedules the next pump. The handle's mutex guards its
 * pointer to the loader, so a post and the loader's detach() cannot overlap.
 */
#include "app/images/remote_image_loader.h"

#include "app/images/image_bytes.h"
#include "app/images/remote_image_job.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace kevora {
namespace {

/// The size to decode at: the picture scaled down, keeping its aspect ratio, until it just
/// covers the requested size (a free dimension follows the other); never scaled up.
QSize coveringSize(QSize picture, QSize requested) {
    // Also keeps the divisions below away from a zero side.
    if (picture.isEmpty())
        return picture;
    double scale = 1.0;
    // The larger ratio covers both sides: a 400 × 300 picture for 100 × 100 takes 1/3, not 1/4,
    // and becomes 134 × 100.
    if (requested.width() > 0 && requested.height() > 0)
        scale = std::max(double(requested.width()) / picture.width(),
                         double(requested.height()) / picture.height());
    else if (requested.width() > 0)
        scale = double(requested.width()) / picture.width();
    else if (requested.height() > 0)
        scale = double(requested.height()) / picture.height();
    if (scale >= 1.0)
        return picture;
    // A hair below the next pixel still rounds down: 400 × 0.28 is 112, not 113.
    const auto side = [scale](int length) {
        return std::max(1, int(std::ceil(length * scale - 1e-6)));
    };
    return QSize(side(picture.width()), side(picture.height()));
}

/// The middle of the picture in the shape of `shape`, as large as the picture allows, with its
/// corners rounded (anti-aliased) and transparent outside them.
QImage roundedCrop(const QImage& picture, QSize shape, double cornerFraction) {
    // The largest area of that shape inside the picture: for 134 × 100 and a square shape it is
    // 100 × 100, starting at x = 17.
    const QSize cropped = shape.scaled(picture.size(), Qt::KeepAspectRatio);
    if (cropped.isEmpty())
        return picture;
    const QRect middle(
        QPoint((picture.width() - cropped.width()) / 2, (picture.height() - cropped.height()) / 2),
        cropped);
    QImage rounded(cropped, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // A brush's texture starts at the painter's origin, so the crop is copied out first to line up
    // with the rectangle drawn at (0, 0).
    painter.setBrush(QBrush(picture.copy(middle)));
    const double radius = cornerFraction * cropped.width();
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(cropped)), radius, radius);
    painter.end();
    return rounded;
}

} // namespace

RemoteImageLoader::RemoteImageLoader(QObject* parent)
    : QObject(parent)
    , m_handle(std::make_shared<RemoteImageLoaderHandle>(this)) {}

RemoteImageLoader::~RemoteImageLoader() {
    // Comes first, so that jobs posted from now on fail at once instead of being queued for an
    // object that is going.
    m_handle->detach();
    for (auto& [reply, download] : m_inFlight) {
        // abort() emits finished(), whose slot would erase from m_inFlight while this loop walks
        // it.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        download.job->finish({});
    }
    for (const auto& job : m_waiting)
        job->finish({});
    for (const auto& job : m_arrived)
        job->finish({});
}

void RemoteImageLoader::enqueue(std::shared_ptr<RemoteImageJob> job) {
    m_arrived.push_back(std::move(job));
    schedulePump();
}

void RemoteImageLoader::cancel(const std::shared_ptr<RemoteImageJob>& job) {
    for (auto* queue : {&m_arrived, &m_waiting}) {
        const auto waiting = std::find(queue->begin(), queue->end(), job);
        if (waiting != queue->end()) {
            queue->erase(waiting);
            job->finish({});
            return;
        }
    }
    // A job found nowhere is already being decoded or done; the decoding task looks at the
    // cancelled flag itself.
    for (const auto& [reply, download] : m_inFlight) {
        if (download.job == job) {
            // This leads into finished(), which erases the entry, so the loop must not go on. The
            // job's cancelled flag has to be set by then, or an aborted cache read would be
            // started again from the server.
            reply->abort();
            return;
        }
    }
}

void RemoteImageLoader::schedulePump() {
    // Requests and freed slots of one burst share a single pump.
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    if (!m_handle->pumpAfterImageThread())
        QMetaObject::invokeMethod(this, &RemoteImageLoader::pump, Qt::QueuedConnection);
}

void RemoteImageLoader::pump() {
    m_pumpScheduled = false;
    // With a, b waiting and c, d just arrived, the order becomes c, d, a, b.
    m_waiting.insert(m_waiting.begin(), std::make_move_iterator(m_arrived.begin()),
                     std::make_move_iterator(m_arrived.end()));
    // The moves left null pointers behind, which must not stay in the queue.
    m_arrived.clear();
    while (!m_waiting.empty() && int(m_inFlight.size()) < maxInFlight) {
        std::shared_ptr<RemoteImageJob> job = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Jobs that fail here take no slot, so the loop goes on to the next one.
        if (job->isCancelled() || job->url().isEmpty() || m_network == nullptr) {
            job->finish({});
            continue;
        }
        start(std::move(job));
    }
}

void RemoteImageLoader::start(std::shared_ptr<RemoteImageJob> job, bool mayUseCache) {
    QNetworkRequest request(job->url());
    // An image once fetched is shown from the disk cache, however old, without asking the server
    // again: a stored answer without freshness dates would otherwise be fetched anew.
    QAbstractNetworkCache* cache = m_network->cache();
    // Remembered with the download, because finished() treats a failed cache read differently from
    // a failed request.
    const bool fromCache = mayUseCache && cache != nullptr && cache->metaData(job->url()).isValid();
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         fromCache ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_inFlight.emplace(reply, Download{std::move(job), fromCache});
    // Counts what really arrived, so an answer that announces no length is cut off too.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void RemoteImageLoader::finished(QNetworkReply* reply) {
    reply->deleteLater();
    const auto found = m_inFlight.find(reply);
    if (found == m_inFlight.end())
        return;
    // Taken out of the map before anything else: the slot is free, and a retry can enter its new
    // reply.
    Download download = std::move(found->second);
    m_inFlight.erase(found);
    std::shared_ptr<RemoteImageJob>& job = download.job;

    // Without an HTTP answer the attribute is missing and toInt() gives 0, which fails the range
    // check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (job->isCancelled()) {
        job->finish({});
    } else if (!ok && download.fromCache) {
        // The cache let go of it meanwhile: ask the server after all.
        start(std::move(job), false);
        // The retry has taken the freed slot, so no pump is due. It runs with fromCache false and
        // so cannot be repeated.
        return;
    } else if (!ok) {
        job->finish({});
    } else {
        // The task holds its own copies of the job and the bytes, so it needs neither the reply
        // nor the loader. Its download slot is already free while it decodes.
        QThreadPool::globalInstance()->start([job, bytes = reply->readAll()] {
            job->finish(job->isCancelled()
                            ? QImage()
                            : decode(bytes, job->requestedSize(), job->cornerFraction()));
        });
    }
    schedulePump();
}

QImage RemoteImageLoader::decode(const QByteArray& bytes, QSize requestedSize,
                                 double cornerFraction) {
    if (!isWholeImage(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize picture = reader.size();
    // Multiplied in 64 bits, since 60000 × 60000 would overflow an int. The limit itself passes:
    // 8192 × 5120 is exactly maxPixels.
    if (!picture.isValid() || qint64(picture.width()) * picture.height() > maxPixels)
        return {};
    const QSize scaled = coveringSize(picture, requestedSize);
    if (scaled != picture)
        reader.setScaledSize(scaled);
    const QImage image = reader.read();
    // Written as a negation so that a NaN fraction also means no rounding.
    if (image.isNull() || !(cornerFraction > 0) || requestedSize.width() <= 0 ||
        requestedSize.height() <= 0)
        return image;
    return roundedCrop(image, requestedSize, cornerFraction);
}

void RemoteImageLoaderHandle::post(std::shared_ptr<RemoteImageJob> job) {
    QMutexLocker lock(&m_mutex);
    // The lock is held until the event is posted, so the loader cannot go between this check and
    // its use. Events still queued when it is destroyed are dropped with it, so the captured
    // pointer does not outlive it.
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
    // Belongs to the thread that creates it, so events posted to it run on the image thread.
    auto* side = new QObject;
    m_imageThreadSide = side;
    // Direct, because the thread's event loop is over by then and a queued call would not run. The
    // weak pointer keeps this connection from holding the handle alive.
    QObject::connect(
        thread, &QThread::finished, side,
        [weak = weak_from_this(), side] {
            if (const auto self = weak.lock()) {
                QMutexLocker lock(&self->m_mutex);
                // A newer image thread may have put its own object here meanwhile, which must
                // stay.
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

// The pump makes a round trip: an event on the image thread calls postPump(), which queues pump()
// on the loader's thread. m_pumpScheduled stays set all that time, so further requests join the
// same trip.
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
    // Waits for a post in progress; once this returns, the handle queues nothing more for the
    // loader.
    QMutexLocker lock(&m_mutex);
    m_loader = nullptr;
}

} // namespace kevora
