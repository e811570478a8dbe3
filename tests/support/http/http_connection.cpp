/*
 * Serves one socket step by step: incoming bytes gather in a buffer, a complete request is cut
 * from it, the handler's response is written, and then the next request is taken. m_busy is held
 * from the taking of a request until finish, so answers go out one at a time and in the order of
 * the requests. A body is written from memory or pulled from a source as the socket drains. Socket
 * signals and timers drive these steps, so an event loop must run.
 */
#include "support/http/http_connection.h"

#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
using NativeSocket = SOCKET;
#else
#include <sys/socket.h>
using NativeSocket = int;
#endif

namespace kevora::test {
namespace {

// Applies while the blank line that ends the head has not come; a longer buffer without one counts
// as malformed.
constexpr qsizetype maxHeadSize = 64 * 1024;
// A body source is read in parts of this size while less than the high-water mark waits in the
// socket, so a large file never sits in memory and a slow peer slows the reading.
constexpr qint64 sourcePartSize = 64 * 1024;
// A part is read only below this mark, so with parts of 64 KiB about 320 KiB at most wait in the
// socket.
constexpr qint64 sourceHighWater = 256 * 1024;
constexpr std::chrono::milliseconds sourceRetry{20};

// Lets a handler set its own Content-Length for a body held in memory, in any letter case, without
// sendHead adding a second one.
bool hasHeader(const HttpResponse& response, QByteArrayView name) {
    for (const auto& [key, value] : response.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const LoopbackHttpServer::Handler& handler,
                               QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(handler) {
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::closed);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_source)
            pumpSource();
    });
    // Bytes that came before the signals were connected may not be announced again, so they are
    // read now.
    readRequests();
}

// Bytes are collected even during an answer but parsed only when none is under way. The loop
// handles several requests that arrived together, and finish calls this again for those left
// waiting.
void HttpConnection::readRequests() {
    m_buffer += m_socket->readAll();
    while (!m_busy) {
        HttpRequest request;
        switch (takeRequest(request)) {
        case Parse::incomplete:
            return;
        case Parse::malformed: {
            // After a bad head nobody can tell where the next request starts, so the rest is
            // thrown away. The 400 closes the connection, as closeAfterReply is true by default,
            // and m_busy keeps later bytes from being parsed.
            m_buffer.clear();
            m_busy = true;
            const HttpResponse badRequest = HttpResponse::withStatus(400);
            sendHead(badRequest);
            finish(badRequest);
            return;
        }
        case Parse::request:
            answer(request);
            break;
        }
    }
}

// Removes bytes from the buffer only for a complete request. An incomplete one stays whole and is
// parsed again from its start when more bytes come.
HttpConnection::Parse HttpConnection::takeRequest(HttpRequest& request) {
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return m_buffer.size() > maxHeadSize ? Parse::malformed : Parse::incomplete;
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off
    // below.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Parse::malformed;
    request.method = requestLine[0];
    const QByteArray& target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.hasQuery = question >= 0;
    request.path = request.hasQuery ? target.left(question) : target;
    request.rawQuery = request.hasQuery ? target.mid(question + 1) : QByteArray();
    qsizetype bodySize = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            return Parse::malformed;
        HttpHeader header{lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()};
        if (header.first.compare("content-length", Qt::CaseInsensitive) == 0)
            bodySize = header.second.toLongLong();
        request.headers.append(std::move(header));
    }
    // The blank line takes 4 bytes: with headEnd at 40 and a body of 10, the body starts at 44 and
    // 54 bytes are needed. Anything beyond them belongs to the next request.
    const qsizetype bodyStart = headEnd + 4;
    if (m_buffer.size() < bodyStart + bodySize)
        return Parse::incomplete;
    request.body = m_buffer.mid(bodyStart, bodySize);
    m_buffer.remove(0, bodyStart + bodySize);
    return Parse::request;
}

void HttpConnection::answer(const HttpRequest& request) {
    m_busy = true;
    const HttpResponse response = m_handler(request);
    // The handler has already run; only the sending is delayed. The timer holds its own copy of
    // the response and is bound to this object, so it does not fire once the connection is
    // deleted.
    QTimer::singleShot(response.delayBeforeHeaders, this, [this, response] {
        if (response.raw) {
            m_socket->write(*response.raw);
            if (!response.bodySource) {
                drop(response);
                return;
            }
            // A raw start followed by a stream, e.g. headers that never end.
            m_source = response.bodySource();
            m_streaming = response;
            pumpSource();
            return;
        }
        if (response.bodySource)
            m_source = response.bodySource();
        sendHead(response);
        sendBody(response);
    });
}

// m_source must be set before this call, since both the length and the Connection header depend on
// it.
void HttpConnection::sendHead(const HttpResponse& response) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
        (response.reason.isEmpty() ? reasonPhrase(response.status) : response.reason) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Chunked goes before any length. A source of unknown size gets neither header, and
    // announcesClose then adds "Connection: close".
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (m_source && m_source->size())
        head += "Content-Length: " + QByteArray::number(*m_source->size()) + "\r\n";
    else if (!m_source && !response.noContentLength && !hasHeader(response, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (announcesClose(response))
        head += "Connection: close\r\n";
    m_socket->write(head + "\r\n");
}

void HttpConnection::sendBody(const HttpResponse& response) {
    if (m_source) {
        m_streaming = response;
        pumpSource();
        return;
    }
    QByteArrayView body = response.body;
    // The head still announces the full length: a body of 10 bytes dropped after 4 promises 10 and
    // sends 4. A limit beyond the body is cut to its size.
    if (response.dropAfterBodyBytes) {
        writeBodyPart(response, body.first(qMin(*response.dropAfterBodyBytes, body.size())));
        drop(response);
        return;
    }
    if (response.delayBeforeBodyEnd.count() > 0 && !body.isEmpty()) {
        writeBodyPart(response, body.first(body.size() - 1));
        QTimer::singleShot(response.delayBeforeBodyEnd, this, [this, response] {
            // Takes the last byte from the copy the lambda holds, as the view used above may no
            // longer be valid when the timer fires.
            writeBodyPart(response, QByteArrayView(response.body).last(1));
            finish(response);
        });
        return;
    }
    writeBodyPart(response, body);
    finish(response);
}

void HttpConnection::writeBodyPart(const HttpResponse& response, QByteArrayView part) {
    // A chunk of size zero would end a chunked body, so an empty part writes nothing.
    if (part.isEmpty())
        return;
    // Chunk sizes are hexadecimal: 255 bytes are announced as "ff".
    if (response.chunked)
        m_socket->write(QByteArray::number(part.size(), 16) + "\r\n");
    m_socket->write(part.data(), part.size());
    if (response.chunked)
        m_socket->write("\r\n");
}

void HttpConnection::pumpSource() {
    m_pumpScheduled = false;
    while (m_socket->bytesToWrite() < sourceHighWater) {
        // Asked before reading, because an empty part means "nothing yet" and not the end.
        if (m_source->atEnd()) {
            finish(m_streaming);
            return;
        }
        const std::optional<QByteArray> part = m_source->read(sourcePartSize);
        if (!part) {
            // Without a source, bytesWritten no longer pumps. finish is skipped on purpose, as its
            // closing chunk would make the short body look complete.
            m_source.reset();
            m_socket->disconnectFromHost();
            return;
        }
        if (part->isEmpty()) {
            if (!m_pumpScheduled) {
                m_pumpScheduled = true;
                // Nothing was written, so bytesWritten may not come to continue the body; the
                // timer asks the source again.
                QTimer::singleShot(sourceRetry, this, [this] {
                    if (m_source)
                        pumpSource();
                });
            }
            return;
        }
        writeBodyPart(m_streaming, *part);
    }
}

bool HttpConnection::announcesClose(const HttpResponse& response) const {
    // Without a length or chunks, only the end of the connection tells the peer where the body
    // ends.
    if (m_source)
        return response.closeAfterReply || (!response.chunked && !m_source->size());
    return response.closeAfterReply || response.noContentLength;
}

// Adds the close that the head kept quiet about, so finish closes although the peer was not told.
bool HttpConnection::closesAfter(const HttpResponse& response) const {
    return announcesClose(response) || response.closeUnannounced;
}

void HttpConnection::drop(const HttpResponse& response) {
    if (!response.resetOnDrop) {
        m_socket->disconnectFromHost();
        return;
    }
    // What was written must reach the peer before the reset, which discards anything unsent.
    m_socket->flush();
    m_socket->waitForBytesWritten(1000);
    // A zero linger time makes closing send RST instead of FIN.
    const linger immediately{1, 0};
    // Must come before abort(), which gives up the descriptor.
    setsockopt(static_cast<NativeSocket>(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
               reinterpret_cast<const char*>(&immediately), sizeof immediately);
    m_socket->abort();
}

void HttpConnection::finish(const HttpResponse& response) {
    if (response.chunked)
        m_socket->write("0\r\n\r\n");
    // Worked out before the resets below, because it looks at m_source and `response` may be
    // m_streaming itself.
    const bool close = closesAfter(response);
    m_source.reset();
    m_streaming = {};
    if (close) {
        m_socket->disconnectFromHost();
        return;
    }
    // Cleared first, since readRequests takes nothing while busy. A request that came during the
    // answer already lies in the buffer, and no new signal would announce it.
    m_busy = false;
    readRequests();
}

} // namespace kevora::test
