/*
 * Answers a request for a file with a status, headers and a body source that reads the wanted
 * bytes later. parseRange turns the Range header into inclusive offsets, and fileResponse maps
 * these to 200, 206 or 416. Only the file's details are looked at here; its content is opened when
 * the answer is sent.
 */
#include "support/http/http_file_response.h"

#include "support/http/http_file_source.h"

#include <QFileInfo>

namespace kevora::test {
namespace {

struct ByteRange {
    qint64 first = 0;
    qint64 last = 0; ///< inclusive
};

// Checks for digits first because toLongLong would also take a sign. A number too large for 64
// bits gives none.
std::optional<qint64> parseOffset(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

/// Reads "bytes=a-b", "bytes=a-" or "bytes=-n". Returns none for anything else (the header is
/// then ignored); a range of first > last marks an unsatisfiable request.
std::optional<ByteRange> parseRange(QByteArrayView header, qint64 size) {
    const QByteArrayView unit = "bytes=";
    if (!header.startsWith(unit))
        return std::nullopt;
    const QByteArrayView rangeText = header.sliced(unit.size()).trimmed();
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0 || rangeText.contains(','))
        return std::nullopt;
    const QByteArrayView from = rangeText.first(dash).trimmed();
    const QByteArrayView to = rangeText.sliced(dash + 1).trimmed();
    // Without a start, the number counts from the end: for a size of 1000, "-200" gives 800 to 999
    // and "-5000" the whole file.
    if (from.isEmpty()) {
        const std::optional<qint64> suffix = parseOffset(to);
        if (!suffix)
            return std::nullopt;
        if (*suffix == 0)
            return ByteRange{1, 0};
        return ByteRange{qMax<qint64>(0, size - *suffix), size - 1};
    }
    const std::optional<qint64> first = parseOffset(from);
    if (!first)
        return std::nullopt;
    if (to.isEmpty())
        return ByteRange{*first, size - 1};
    const std::optional<qint64> last = parseOffset(to);
    if (!last || *last < *first)
        return std::nullopt;
    // An end past the file is cut: for a size of 1000, "900-2000" gives 900 to 999. "1500-2000"
    // becomes 1500 to 999, which the caller answers with 416.
    return ByteRange{*first, qMin(*last, size - 1)};
}

} // namespace

HttpResponse fileResponse(const HttpRequest& request, const QString& path, QByteArray contentType) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return HttpResponse::withStatus(404);
    const qint64 size = info.size();

    HttpResponse response;
    response.headers.append(HttpHeader("Accept-Ranges", "bytes"));
    ByteRange range{0, size - 1};
    if (const std::optional<ByteRange> asked = parseRange(request.header("Range"), size)) {
        if (asked->first > asked->last || asked->first >= size) {
            response.status = 416;
            response.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
            return response;
        }
        range = *asked;
        response.status = 206;
        response.headers.append({"Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                      QByteArray::number(range.last) + '/' +
                                                      QByteArray::number(size)});
    }
    response.headers.append({"Content-Type", std::move(contentType)});
    // Both ends count, so 800 to 999 is 200 bytes. An empty file has the range 0 to -1 and a
    // length of 0.
    const qint64 length = range.last - range.first + 1;
    response.bodySource = [path, range, length] {
        return std::make_unique<HttpFileSource>(path, range.first, length);
    };
    return response;
}

} // namespace kevora::test
