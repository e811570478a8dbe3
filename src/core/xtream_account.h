#pragma once

#include <QString>

namespace kevora {

/// The subscriber's account on one Xtream Codes server. Immutable once made.
class XtreamAccount {
public:
    XtreamAccount(QString serverUrl, QString username, QString password);

    const QString& serverUrl() const { return m_serverUrl; }
    const QString& username() const { return m_username; }
    const QString& password() const { return m_password; }

    /// The normalised server address: trimmed, trailing slashes removed, "http://" added when
    /// the text starts with neither "http://" nor "https://" (compared without case).
    QString base() const;

    friend bool operator==(const XtreamAccount&, const XtreamAccount&) = default;

private:
    QString m_serverUrl;
    QString m_username;
    QString m_password;
};

} // namespace kevora
