#pragma once

#include "support/http/loopback_http_server.h"

#include <QString>

namespace kevora::test {

/// The answer to a GET of a file, as static file servers give it, so that players can seek: 200
/// with the whole file, or for "Range: bytes=…" 206 with that part and Content-Range; 416 for a
/// range that starts past the end; 404 when the file cannot be opened. A header with several
/// ranges or bad syntax is ignored (the whole file), as HTTP allows. Always "Accept-Ranges".
HttpResponse fileResponse(const HttpRequest& request, const QString& path, QByteArray contentType);

} // namespace kevora::test
