#pragma once

#include "support/http/loopback_http_server.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kevora::test {

/// The loopback server with a route table by path, for tests: each path answers with a canned
/// response or a handler, any other path with 404, and every request received is kept so a
/// test can check what reached the server.
class TestHttpServer {
public:
    /// Starts listening at once on a free port of 127.0.0.1.
    TestHttpServer();

    void route(const QByteArray& path, HttpResponse response);
    void route(const QByteArray& path, LoopbackHttpServer::Handler handler);

    /// "http://127.0.0.1:<port>"
    QString origin() const { return m_server.origin(); }
    /// The origin followed by that path.
    QString url(const QString& path) const { return origin() + path; }
    quint16 port() const { return m_server.port(); }

    const QList<HttpRequest>& requests() const { return m_requests; }
    /// Connections the clients opened so far.
    int acceptedConnections() const { return m_server.acceptedConnections(); }
    /// Connections open now.
    int openConnections() const { return m_server.openConnections(); }

private:
    HttpResponse handle(const HttpRequest& request);

    QHash<QByteArray, LoopbackHttpServer::Handler> m_routes;
    QList<HttpRequest> m_requests;
    LoopbackHttpServer m_server;
};

} // namespace kevora::test
