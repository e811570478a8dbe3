#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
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

    /// Compact JSON text: the members "serverUrl", "username" and "password", in this order.
    QByteArray toJson() const;
    /// Reads the three members, each of which must be present and a string; throws FormatError
    /// otherwise. Other members are ignored.
    static XtreamAccount fromJson(const QJsonObject& object);
    /// Reads an account from JSON text holding an object; throws FormatError when the text is not
    /// JSON, not an object or lacks a member.
    static XtreamAccount fromJson(QByteArrayView text);

    friend bool operator==(const XtreamAccount&, const XtreamAccount&) = default;

private:
    QString m_serverUrl;
    QString m_username;
    QString m_password;
};

} // namespace kevora
