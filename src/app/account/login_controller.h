#pragma once

#include "app/common/account_value.h"
#include "core/xtream/xtream_api.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace kevora {

/// The sign-in attempt behind the login screen: verifies the account with the server, stores
/// it, and either announces the signed-in account or keeps the failure's message to show.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    /// How long the server may take to answer, in milliseconds: the sign-in check, and every
    /// request of the session that the signed-in account starts.
    Q_PROPERTY(int timeLimit READ timeLimit WRITE setTimeLimit NOTIFY timeLimitChanged)

public:
    using QObject::QObject;

    bool isBusy() const { return m_busy; }
    /// The message of the last failed attempt; empty when there is none.
    QString errorText() const { return m_errorText; }
    int timeLimit() const { return static_cast<int>(m_timeLimit.count()); }
    void setTimeLimit(int milliseconds);

    /// What the user sees for a failure that has no message of its own.
    static QString genericMessage();

    /// Starts an attempt with the texts as typed; ignored while one is running.
    Q_INVOKABLE void signIn(const QString& serverUrl, const QString& username,
                            const QString& password);

Q_SIGNALS:
    void busyChanged();
    void errorTextChanged();
    void timeLimitChanged();
    /// The server accepted the account and it is stored.
    void signedIn(kevora::AccountValue account);

private:
    /// Checks the account with its server, then stores it.
    static QCoro::Task<void> verifyAndStore(AccountValue session);
    void setBusy(bool busy);
    void setErrorText(const QString& text);

    bool m_busy = false;
    QString m_errorText;
    std::chrono::milliseconds m_timeLimit = XtreamApi::defaultTimeLimit;
};

} // namespace kevora
