#pragma once

// A plain GET, as a client of the loopback or demo server makes it in a test.
#include <QByteArray>
#include <QNetworkReply>
#include <QUrl>

namespace kevora::test {

/// What a GET brought back.
struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray contentRange;
    QByteArray connection;
    QByteArray body;
    qint64 elapsedMs = 0;
};

/// GETs the URL through a network access manager of its own, with that Range header unless it
/// is empty; stops reading once `enough` bytes have arrived (for endless live streams). A timeout
/// error when it has not finished within 15 seconds.
Fetched plainGet(const QUrl& url, const QByteArray& range = {}, qint64 enough = -1);

} // namespace kevora::test
