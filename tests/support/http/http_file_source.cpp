#include "support/http/http_file_source.h"

namespace kevora::test {

HttpFileSource::HttpFileSource(QString path, qint64 offset, qint64 length)
    : m_file(std::move(path))
    , m_offset(offset)
    , m_length(length) {}

std::optional<QByteArray> HttpFileSource::read(qint64 maxBytes) {
    if (!m_file.isOpen() && (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_offset)))
        return std::nullopt;
    const QByteArray part = m_file.read(qMin(maxBytes, m_length - m_sent));
    // A file that shrank or failed under us: stop rather than pad the promised length.
    if (part.isEmpty() && !atEnd())
        return std::nullopt;
    m_sent += part.size();
    return part;
}

} // namespace kevora::test
