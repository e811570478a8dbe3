/*
 * Declares the object that carries one accepted socket from parsing to closing. After
 * construction, socket signals and timers drive it.
 */
#pragma once

#include "support/http/loopback_http_server.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <memory>

namespace kevora::test {

/// One accepted connection: reads requests, asks the handler, writes the answers.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, const LoopbackHttpServer::Handler& handler, QObject* parent);

Q_SIGNALS:
    // Follows the socket's disconnected signal; the server then lowers its count and deletes this
    // object.
    void closed();

private:
    enum class Parse { incomplete, request, malformed };

    void readRequests();
    Parse takeRequest(HttpRequest& request);
    void answer(const HttpRequest& request);
    void sendHead(const HttpResponse& response);
    void sendBody(const HttpResponse& response);
    void finish(const HttpResponse& response);
    void writeBodyPart(const HttpResponse& response, QByteArrayView part);
    void pumpSource();
    bool closesAfter(const HttpResponse& response) const;
    bool announcesClose(const HttpResponse& response) const;
    void drop(const HttpResponse& response);

    QTcpSocket* m_socket;
    // A reference, so the handler given to the constructor must stay alive while requests are
    // answered.
    const LoopbackHttpServer::Handler& m_handler;
    QByteArray m_buffer;
    // Set while a request is being answered, and left set once the connection is to close.
    bool m_busy = false;
    /// The answer being sent from a body source, and that source.
    HttpResponse m_streaming;
    std::unique_ptr<HttpBodySource> m_source;
    bool m_pumpScheduled = false;
};

} // namespace kevora::test
