#pragma once

#include "support/http/http_body_source.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace kevora::test {

using HttpHeader = std::pair<QByteArray, QByteArray>;

/// One request as it arrived on the wire, nothing decoded but the query helpers.
struct HttpRequest {
    QByteArray method;
    QByteArray path;     ///< the target before "?", as sent
    QByteArray rawQuery; ///< the target after "?", as sent (empty when there is none)
    bool hasQuery = false;
    QList<HttpHeader> headers;
    QByteArray body;

    /// The value of the first header of that name (compared without case), or an empty array.
    QByteArray header(QByteArrayView name) const;
    /// The query split on "&" and "=" and decoded the way PHP decodes it ("+" is a blank,
    /// %XX a byte, the bytes UTF-8).
    QList<std::pair<QString, QString>> queryItems() const;
    /// The decoded value of the first query item of that name.
    std::optional<QString> queryValue(const QString& name) const;
};

/// The standard reason phrase of an HTTP status ("Not Found"), "Status" for one it does not know.
QByteArray reasonPhrase(int status);

/// What the server sends back, and how.
struct HttpResponse {
    int status = 200;
    QByteArray reason; ///< empty: the standard phrase of the status
    QList<HttpHeader> headers;
    QByteArray body;
    /// Wait this long after the request before sending anything.
    std::chrono::milliseconds delayBeforeHeaders{0};
    /// Send the status line, headers and all of the body but its last byte, wait this long, then
    /// send the rest.
    std::chrono::milliseconds delayBeforeBodyEnd{0};
    /// Transfer-Encoding: chunked instead of Content-Length.
    bool chunked = false;
    /// Omit Content-Length (the end of the body is then the end of the connection).
    bool noContentLength = false;
    /// Send only this many bytes of the body, then close the connection.
    std::optional<qsizetype> dropAfterBodyBytes;
    /// Where the connection is dropped (after a partial body or a raw answer), reset it (TCP
    /// RST) instead of closing it in order.
    bool resetOnDrop = false;
    /// Close the connection after the reply ("Connection: close"); otherwise keep it for the
    /// next request.
    bool closeAfterReply = true;
    /// Close the connection after the reply without saying so beforehand (no "Connection:
    /// close"), as some panels do; the peer finds out when it sends its next request.
    bool closeUnannounced = false;
    /// When set, the body comes from a source made for this answer, read as the socket drains
    /// (large files, endless streams), instead of `body`. Content-Length is the source's size;
    /// a source of unknown size is sent until the connection closes unless `chunked` is set.
    /// `dropAfterBodyBytes` and `delayBeforeBodyEnd` do not apply to it.
    HttpBodySourceFactory bodySource;
    /// When set, sent verbatim instead of a formatted reply (for malformed answers), followed
    /// by what `bodySource` gives, if that is set too.
    std::optional<QByteArray> raw;

    /// A 200 answer with that body and Content-Type.
    static HttpResponse withBody(QByteArray body, QByteArray contentType);
    /// An answer of that status with an empty body.
    static HttpResponse withStatus(int status);
};

/// A small HTTP/1.1 server on 127.0.0.1 and a port the system picks (or the one given). Every
/// request goes to the handler, whose answer is sent as the answer describes it.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    /// Starts listening; false when the port cannot be bound.
    bool listen(quint16 port = 0);
    quint16 port() const;
    /// "http://127.0.0.1:<port>"
    QString origin() const;

    /// Connections currently open.
    int openConnections() const { return m_openConnections; }
    /// Connections accepted since the server started.
    int acceptedConnections() const { return m_acceptedConnections; }

private:
    void acceptPending();

    QTcpServer m_server;
    Handler m_handler;
    int m_openConnections = 0;
    int m_acceptedConnections = 0;
};

} // namespace kevora::test
