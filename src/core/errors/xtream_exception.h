#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace kevora {

/// A failure the Xtream client recognises; its message is a finished sentence for the user.
class XtreamException : public std::exception {
public:
    explicit XtreamException(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace kevora
