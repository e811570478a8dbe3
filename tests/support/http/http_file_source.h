#pragma once

#include "support/http/http_body_source.h"

#include <QFile>
#include <QString>

namespace kevora::test {

/// A body read from one byte range of a file.
class HttpFileSource : public HttpBodySource {
public:
    /// Serves `length` bytes of the file from `offset`; the file is opened on the first read.
    HttpFileSource(QString path, qint64 offset, qint64 length);

    std::optional<qint64> size() const override { return m_length; }
    std::optional<QByteArray> read(qint64 maxBytes) override;
    bool atEnd() const override { return m_sent == m_length; }

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
    qint64 m_sent = 0;
};

} // namespace kevora::test
