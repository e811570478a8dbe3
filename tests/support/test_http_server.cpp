/*
 * Keeps each request, then looks its exact path up in a table of handlers; a canned response is
 * stored as a handler too, so both kinds of route are answered the same way.
 */
#include "support/test_http_server.h"

#include <stdexcept>

namespace kevora::test {

TestHttpServer::TestHttpServer()
    : m_server([this](const HttpRequest& request) { return handle(request); }) {
    if (!m_server.listen())
        throw std::runtime_error("the loopback test server cannot listen on 127.0.0.1");
}

// Routing a path again replaces its earlier answer.
void TestHttpServer::route(const QByteArray& path, HttpResponse response) {
    m_routes.insert(path,
                    [response = std::move(response)](const HttpRequest&) { return response; });
}

void TestHttpServer::route(const QByteArray& path, LoopbackHttpServer::Handler handler) {
    m_routes.insert(path, std::move(handler));
}

HttpResponse TestHttpServer::handle(const HttpRequest& request) {
    // Before the lookup, so that requests answered with 404 are kept too.
    m_requests.append(request);
    const auto route = m_routes.constFind(request.path);
    if (route == m_routes.constEnd())
        return HttpResponse::withStatus(404);
    return (*route)(request);
}

} // namespace kevora::test
