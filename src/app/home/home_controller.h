#pragma once

#include "app/common/account_value.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// What the home screen shows and does beyond drawing: the clock and account texts, read once
/// when the screen is built, log-out and the support chat link.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(QString clock READ clock CONSTANT)
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY accountChanged)
    Q_PROPERTY(bool loggingOut READ isLoggingOut NOTIFY loggingOutChanged)

public:
    explicit HomeController(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);

    /// The time at which the screen was built, e.g. "09:05   Mar 7, 2025".
    QString clock() const { return m_clock; }
    /// "Logged in : " and the user name in capitals.
    QString accountLine() const;
    bool isLoggingOut() const { return m_loggingOut; }

    /// The clock text for a local date and time: 24-hour time, three spaces, English date.
    static QString clockText(const QDateTime& at);

    /// Removes the stored account; `loggedOut` follows when that worked. A failure leaves
    /// everything as it was.
    Q_INVOKABLE void logOut();
    /// Opens the support chat in the system's default handler; every failure is silent.
    Q_INVOKABLE void contactUs();

Q_SIGNALS:
    void accountChanged();
    void loggingOutChanged();
    void loggedOut();

private:
    void setLoggingOut(bool loggingOut);

    AccountValue m_account;
    QString m_clock;
    bool m_loggingOut = false;
};

} // namespace kevora
