#include "app/account/login_controller.h"

#include "core/errors/friendly_error_message.h"
#include "core/personal/account_storage.h"

#include <QPointer>
#include <optional>

using namespace Qt::StringLiterals;

namespace kevora {

QString LoginController::genericMessage() {
    return u"Something went wrong while signing in. Please try again."_s;
}

void LoginController::signIn(const QString& serverUrl, const QString& username,
                             const QString& password) {
    if (m_busy)
        return;
    _login(serverUrl, username, password);
}

QCoro::Task<void> LoginController::_login(QString serverUrl, QString username, QString password) {
    // The screen may close while the attempt runs; then its outcome is dropped.
    const QPointer<LoginController> self(this);
    setBusy(true);
    setErrorText({});

    // No checks beforehand: whatever is wrong with the texts shows up as the request's failure.
    // The session's client checks the account, so its first connection is already open.
    const AccountValue session(
        XtreamAccount(serverUrl.trimmed(), username.trimmed(), password.trimmed()), m_timeLimit);
    const std::shared_ptr<const XtreamApi> client = session.client();
    std::optional<QString> failure;
    try {
        co_await client->authenticate();
        co_await Storage::save(session.account());
    } catch (...) {
        failure = friendlyErrorMessage(std::current_exception(), genericMessage());
    }
    if (!self)
        co_return;

    if (failure)
        setErrorText(*failure);
    else
        Q_EMIT signedIn(session);
    if (self)
        setBusy(false);
}

void LoginController::setTimeLimit(int milliseconds) {
    if (milliseconds == timeLimit())
        return;
    m_timeLimit = std::chrono::milliseconds(milliseconds);
    Q_EMIT timeLimitChanged();
}

void LoginController::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LoginController::setErrorText(const QString& text) {
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

} // namespace kevora
