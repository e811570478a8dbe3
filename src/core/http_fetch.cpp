#include "core/http_fetch.h"

#include "core/transport_error.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>

namespace kevora {
namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

/// Errors Qt reports for an answer that did arrive, with an HTTP status outside 2xx: the answer
/// is still the answer.
bool isAnswerWithErrorStatus(QNetworkReply::NetworkError error) {
    using E = QNetworkReply::NetworkError;
    return (error >= E::ContentAccessDenied && error <= E::UnknownContentError) ||
           error == E::ProtocolInvalidOperationError ||
           (error >= E::InternalServerError && error <= E::UnknownServerError);
}

TransportError::Kind kindOf(QNetworkReply::NetworkError error) {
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
        return TransportError::Kind::unreachable;
    default:
        return TransportError::Kind::other;
    }
}

/// Reads the reply's body as it streams in, into one buffer sized from Content-Length, so a
/// large answer is neither copied nor reallocated on the way.
class BodyCollector {
public:
    explicit BodyCollector(QNetworkReply* reply)
        : m_reply(reply) {}

    void readAvailable() {
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        const qsizetype held = m_body.size();
        if (m_body.capacity() < held + available + answerBodyPadding)
            m_body.reserve(std::max(
                {held + available + answerBodyPadding, expectedSize(), 2 * m_body.capacity()}));
        m_body.resize(held + available);
        const qint64 read = m_reply->read(m_body.data() + held, available);
        m_body.resize(held + std::max<qint64>(read, 0));
    }

    QByteArray take() {
        readAvailable();
        if (m_body.capacity() - m_body.size() < answerBodyPadding)
            m_body.reserve(m_body.size() + answerBodyPadding);
        return std::move(m_body);
    }

private:
    qsizetype expectedSize() const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? length.toLongLong() + answerBodyPadding : 0;
    }

    QNetworkReply* m_reply;
    QByteArray m_body;
};

} // namespace

QCoro::Task<HttpAnswer> fetchComplete(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                      std::chrono::milliseconds timeLimit) {
    // Qt would look the empty name up and report it as not found; no host is no server at all.
    if (url.host().isEmpty())
        throw TransportError(TransportError::Kind::other);

    const QNetworkRequest request(url);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network->get(request));
    BodyCollector collector(reply.get());
    // The receiver lives in this frame, so the connection ends with the call.
    QObject receiver;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &receiver,
                     [&collector] { collector.readAvailable(); });

    // The timer belongs to the reply: aborting resumes this call inside the timer's own signal,
    // and the timer must outlive that.
    auto* limit = new QTimer(reply.get());
    limit->setSingleShot(true);
    // A coarse timer may fire 5% early: a 20 s limit would end an answer arriving at 19 s.
    limit->setTimerType(Qt::PreciseTimer);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(limit, &QTimer::timeout, reply.get(), [timedOut, r = reply.get()] {
        *timedOut = true;
        r->abort();
    });
    limit->start(timeLimit);

    co_await reply.get();
    limit->stop();

    if (*timedOut)
        throw TransportError(TransportError::Kind::timeLimit);
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error != QNetworkReply::NoError && !(status.isValid() && isAnswerWithErrorStatus(error)))
        throw TransportError(kindOf(error));
    if (!status.isValid())
        throw TransportError(TransportError::Kind::other);

    HttpAnswer answer;
    answer.status = status.toInt();
    answer.headers = reply->rawHeaderPairs();
    answer.body = collector.take();
    co_return answer;
}

} // namespace kevora
