/*
 * Listens on the loopback address, wraps each accepted socket in an HttpConnection and counts
 * them, and holds the helpers for reading requests and building responses. The connections call
 * the stored handler themselves, and the server hears from them again when they close.
 */
#include "support/http/loopback_http_server.h"

#include "support/http/http_connection.h"

#include <QHostAddress>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Plus signs are replaced before the percent decoding, so "a+b%2Bc" becomes "a b+c". In the other
// order the encoded plus would turn into a blank too.
QString decodeQueryComponent(QByteArray text) {
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

} // namespace

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// An empty result can mean a missing header or one with an empty value.
QByteArray HttpRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Splits before decoding, so an encoded "&" or "=" stays inside its name or value. Only the first
// "=" divides an item: "a=1&&b&c=x=y" gives a with "1", b with an empty value and c with "x=y".
QList<std::pair<QString, QString>> HttpRequest::queryItems() const {
    QList<std::pair<QString, QString>> items;
    if (rawQuery.isEmpty())
        return items;
    for (const QByteArray& item : rawQuery.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            items.append({decodeQueryComponent(item), QString()});
        else
            items.append({decodeQueryComponent(item.left(equals)),
                          decodeQueryComponent(item.mid(equals + 1))});
    }
    return items;
}

// None means the name is absent, unlike an empty string for a name without a value.
std::optional<QString> HttpRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : queryItems())
        if (key == name)
            return value;
    return std::nullopt;
}

HttpResponse HttpResponse::withBody(QByteArray body, QByteArray contentType) {
    HttpResponse response;
    response.headers.append({"Content-Type", std::move(contentType)});
    response.body = std::move(body);
    return response;
}

HttpResponse HttpResponse::withStatus(int status) {
    HttpResponse response;
    response.status = status;
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptPending);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

// Port 0 leaves the choice to the system, so port() and origin() are useful only after this
// succeeds.
bool LoopbackHttpServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpServer::port() const {
    return m_server.serverPort();
}

QString LoopbackHttpServer::origin() const {
    return u"http://127.0.0.1:"_s + QString::number(port());
}

void LoopbackHttpServer::acceptPending() {
    // One signal may stand for several waiting sockets, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* connection = new HttpConnection(socket, m_handler, this);
        ++m_openConnections;
        ++m_acceptedConnections;
        connect(connection, &HttpConnection::closed, this, [this, connection] {
            --m_openConnections;
            // Deleted later because the signal comes from the connection's own socket, which is
            // still running code at this point.
            connection->deleteLater();
        });
    }
}

} // namespace kevora::test
