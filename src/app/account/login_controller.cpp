#include "app/account/login_controller.h"

#include "app/common/guarded_await.h"
#include "core/errors/friendly_error_message.h"
#include "core/personal/account_storage.h"

using namespace Qt::StringLiterals;

namespace kevora {

QString LoginController::genericMessage() {
    return u"Something went wrong while signing in. Please try again."_s;
}

void LoginController::signIn(const QString& serverUrl, const QString& username,
                             const QString& password) {
    if (m_busy)
        return;
    setBusy(true);
    setErrorText({});

    // No checks beforehand: whatever is wrong with the texts shows up as the request's failure.
    // The session's client checks the account, so its first connection is already open.
    const AccountValue session(
        XtreamAccount(serverUrl.trimmed(), username.trimmed(), password.trimmed()), m_timeLimit);
    // The screen may close while the attempt runs; then its outcome is dropped.
    guardedAwait(this, verifyAndStore(session), [this, session](TaskOutcome<void> outcome) {
        // The signed-in screen may replace this one at once, and this object with it.
        auto endAttempt = guardedCall(this, [this] { setBusy(false); });
        if (outcome.succeeded())
            Q_EMIT signedIn(session);
        else
            setErrorText(friendlyErrorMessage(outcome.failure(), genericMessage()));
        endAttempt();
    });
}

QCoro::Task<void> LoginController::verifyAndStore(AccountValue session) {
    co_await session.client()->authenticate();
    co_await Storage::save(session.account());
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
