#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace kevora::test {

/// A body produced while the socket drains instead of held whole in memory: a range of a large
/// file, or an endless live stream.
class HttpBodySource {
public:
    virtual ~HttpBodySource() = default;

    /// The size of the whole body when known in advance (sent as Content-Length).
    virtual std::optional<qint64> size() const = 0;
    /// Up to maxBytes of what follows. Empty means "nothing yet, ask again shortly" (a paced
    /// stream); none means the body cannot be read further, and the connection is then closed
    /// so that the peer sees a short body rather than a wrong one.
    virtual std::optional<QByteArray> read(qint64 maxBytes) = 0;
    /// True once the whole body has been read.
    virtual bool atEnd() const = 0;
};

/// Makes a fresh source for each answer, so that one response can be served many times.
using HttpBodySourceFactory = std::function<std::unique_ptr<HttpBodySource>()>;

} // namespace kevora::test
