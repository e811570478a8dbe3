/*
 * Makes one GET and waits for its end in a nested event loop, gathering the body as it arrives, so
 * a test can read the answer from a plain struct.
 */
#include "support/plain_get.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <memory>

namespace kevora::test {

Fetched plainGet(const QUrl& url, const QByteArray& range, qint64 enough) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    Fetched got;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        got.body += reply->readAll();
        // A negative `enough` sets no limit. An abort also emits finished, so the wait below ends
        // at once instead of running into its timeout.
        if (enough >= 0 && got.body.size() >= enough)
            reply->abort();
    });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(15000)) {
        got.error = QNetworkReply::TimeoutError;
        return got;
    }
    // Takes what the last readyRead left unread.
    got.body += reply->readAll();
    got.error = reply->error();
    got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    got.contentType = reply->rawHeader("Content-Type");
    got.contentRange = reply->rawHeader("Content-Range");
    got.connection = reply->rawHeader("Connection");
    got.elapsedMs = clock.elapsed();
    return got;
}

} // namespace kevora::test
