#include "core/net/http_fetch.h"

#include "core/errors/transport_error.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Set on a manager that gave up an exchange before its headers had ended.
constexpr const char* mayBeBusyProperty = "kevoraNetworkThreadMayBeBusy";

/// Errors Qt reports for an answer that did arrive, with an HTTP status of 400 or more: the
/// answer is still the answer. The same errors with another status mean that the body could not
/// be read: Qt reports a body that fails to decompress (or inflates like a bomb) so.
bool isAnswerWithErrorStatus(QNetworkReply::NetworkError error, const QVariant& status) {
    using E = QNetworkReply::NetworkError;
    if (!status.isValid() || status.toInt() < 400)
        return false;
    return (error >= E::ContentAccessDenied && error <= E::UnknownContentError) ||
           error == E::ProtocolInvalidOperationError ||
           (error >= E::InternalServerError && error <= E::UnknownServerError);
}

/// How a failed exchange ended; `answerBegan` when the status line had arrived.
TransportError::Kind kindOf(QNetworkReply::NetworkError error, bool answerBegan) {
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TimeoutError:
    case E::OperationCanceledError:
    case E::SslHandshakeFailedError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::UnknownNetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::UnknownProxyError:
    case E::ProtocolFailure:
        return answerBegan ? TransportError::Kind::brokenOff : TransportError::Kind::unreachable;
    default:
        return TransportError::Kind::other;
    }
}

// The claimed Content-Length sizes the buffer at once only up to this; a larger claim is
// believed for the rest once this much has really arrived. A header alone never makes the
// process reserve much.
constexpr qsizetype upFrontReservationLimit = qsizetype(64) * 1024 * 1024;

// Bytes Qt may hold for the reply before it stops reading from the socket, so that its own
// buffer stays small even while this thread is busy.
constexpr qint64 replyReadBufferSize = qint64(4) * 1024 * 1024;

/// Reads the reply's body as it streams in, into one buffer sized from Content-Length, so a
/// large answer is neither copied nor reallocated on the way. Refuses to hold more than the size
/// limit.
class BodyCollector {
public:
    BodyCollector(QNetworkReply* reply, qsizetype sizeLimit)
        : m_reply(reply)
        , m_limit(sizeLimit) {}

    /// False once the body has outgrown the limit; nothing more is read then.
    bool readAvailable() {
        const qint64 available = m_reply->bytesAvailable();
        if (m_exceeded || available <= 0)
            return !m_exceeded;
        const qsizetype held = m_body.size();
        if (available > m_limit - held) {
            m_exceeded = true;
            return false;
        }
        const qsizetype needed = held + qsizetype(available);
        if (m_body.capacity() < needed + answerBodyPadding)
            m_body.reserve(capacityFor(needed));
        m_body.resize(needed);
        const qint64 read = m_reply->read(m_body.data() + held, available);
        m_body.resize(held + std::max<qint64>(read, 0));
        return true;
    }

    /// False when the answer's Content-Length is beyond the limit: reading it would fail anyway.
    bool claimFits() const { return claimedSize() <= m_limit; }

    bool exceeded() const { return m_exceeded; }

    /// False when the answer gave a length and `size` bytes fall short of it.
    bool lengthMet(qsizetype size) const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return !length.isValid() || size >= length.toLongLong();
    }

    QByteArray take() {
        readAvailable();
        if (m_body.capacity() - m_body.size() < answerBodyPadding)
            m_body.reserve(m_body.size() + answerBodyPadding);
        return std::move(m_body);
    }

private:
    /// The Content-Length of the answer; 0 when there is none or it is not a length.
    qint64 claimedSize() const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? std::max<qint64>(length.toLongLong(), 0) : 0;
    }

    /// The capacity to grow to for `needed` bytes: twice the last one, or what the server
    /// claims as far as it is believed, never more than the limit (and the padding).
    qsizetype capacityFor(qsizetype needed) const {
        const qint64 claimed = std::min<qint64>(claimedSize(), m_limit);
        const qint64 believed = needed <= upFrontReservationLimit
                                    ? std::min(claimed, qint64(upFrontReservationLimit))
                                    : claimed;
        const qint64 target = std::max({qint64(needed), 2 * qint64(m_body.capacity()), believed});
        return qsizetype(std::min(target, qint64(m_limit))) + answerBodyPadding;
    }

    QNetworkReply* m_reply;
    qsizetype m_limit;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace

QCoro::Task<HttpAnswer> fetchComplete(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                      std::chrono::milliseconds timeLimit, qsizetype sizeLimit,
                                      std::shared_ptr<const AbandonSignal> abandon) {
    // Qt would look the empty name up and report it as not found; no host is no server at all.
    if (url.host().isEmpty())
        throw TransportError(TransportError::Kind::other);
    if (abandon && abandon->isAbandoned())
        throw TransportError(TransportError::Kind::other);

    const QNetworkRequest request(url);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network->get(request));
    reply->setReadBufferSize(replyReadBufferSize);
    BodyCollector collector(reply.get(), sizeLimit);
    // Why this side ended the exchange, when it did. Shared with the timer, which belongs to the
    // reply: aborting resumes this call inside the signal that aborted, and what that signal's
    // handler uses must outlive it.
    auto abandoned = std::make_shared<std::optional<TransportError::Kind>>();
    const auto giveUp = [abandoned, r = reply.get()](TransportError::Kind why) {
        if (!*abandoned) {
            *abandoned = why;
            r->abort();
        }
    };

    // The receiver lives in this frame, so the connections end with the call.
    QObject receiver;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &receiver,
                     [&collector, abandoned, r = reply.get()] {
                         if (collector.claimFits() || *abandoned)
                             return;
                         // Qt is still handling the headers here and cannot be aborted from
                         // inside that; nothing more is read meanwhile.
                         *abandoned = TransportError::Kind::sizeLimit;
                         QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
                     });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &receiver,
                     [&collector, abandoned, giveUp] {
                         if (!*abandoned && !collector.readAvailable())
                             giveUp(TransportError::Kind::sizeLimit);
                     });
    if (abandon)
        QObject::connect(abandon.get(), &AbandonSignal::abandoned, reply.get(),
                         [giveUp] { giveUp(TransportError::Kind::other); });

    auto* limit = new QTimer(reply.get());
    limit->setSingleShot(true);
    // A coarse timer may fire 5% early: a 20 s limit would end an answer arriving at 19 s.
    limit->setTimerType(Qt::PreciseTimer);
    QObject::connect(limit, &QTimer::timeout, reply.get(),
                     [giveUp] { giveUp(TransportError::Kind::timeLimit); });
    limit->start(timeLimit);

    co_await reply.get();
    limit->stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*abandoned) {
        if (**abandoned != TransportError::Kind::sizeLimit && !status.isValid())
            network->setProperty(mayBeBusyProperty, true);
        throw TransportError(**abandoned);
    }
    if (error != QNetworkReply::NoError && !isAnswerWithErrorStatus(error, status))
        throw TransportError(kindOf(error, status.isValid()));
    if (!status.isValid())
        throw TransportError(TransportError::Kind::other);

    HttpAnswer answer;
    answer.status = status.toInt();
    answer.headers = reply->rawHeaderPairs();
    answer.body = collector.take();
    if (collector.exceeded())
        throw TransportError(TransportError::Kind::sizeLimit);
    // Qt at times takes a connection closed before the length the server gave for a complete
    // answer. (For a body it decompressed, Qt drops the length and a cut cannot be told.)
    if (!collector.lengthMet(answer.body.size()))
        throw TransportError(TransportError::Kind::brokenOff);
    co_return answer;
}

void releaseNetwork(QNetworkAccessManager* network) {
    if (!network->property(mayBeBusyProperty).toBool()) {
        network->deleteLater();
        return;
    }
    // Qt's network thread reads a status line and headers without pause while they keep coming,
    // so a server that never ends its headers keeps it busy long after the exchange was given
    // up, and destroying the manager meanwhile would block this thread for five seconds. A
    // request to a closed local port fails as soon as that thread takes it: the manager goes
    // then, or with the application at the latest.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && network->thread() == application->thread())
        network->setParent(application);
    QNetworkReply* probe = network->get(QNetworkRequest(QUrl(u"http://127.0.0.1:1/"_s)));
    QObject::connect(probe, &QNetworkReply::finished, network, [probe, network] {
        probe->deleteLater();
        network->deleteLater();
    });
}

} // namespace kevora
