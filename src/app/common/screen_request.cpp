/*
 * Moves a screen's request through its states: start and restart lead to run, and what begin
 * throws ends in fail.
 */
#include "app/common/screen_request.h"

namespace kevora {

void ScreenRequest::start() {
    if (m_started)
        return;
    m_started = true;
    run();
}

void ScreenRequest::restart() {
    m_started = true;
    // A new round number makes the callbacks follow has pending return without effect.
    ++m_round;
    setState(State::Loading);
    run();
}

void ScreenRequest::run() {
    try {
        begin();
    } catch (...) {
        fail(std::current_exception());
    }
}

void ScreenRequest::fail(const std::exception_ptr& error) {
    setState(State::Failed, friendlyErrorMessage(error, genericMessage()));
}

void ScreenRequest::setProgressText(const QString& text) {
    if (text == m_progressText)
        return;
    m_progressText = text;
    Q_EMIT progressTextChanged();
}

void ScreenRequest::setState(State state, const QString& errorText) {
    // Cleared before stateChanged, so its listeners find no stale progress beside an ended
    // request.
    if (state != State::Loading)
        setProgressText({});
    if (state == m_state && errorText == m_errorText)
        return;
    m_state = state;
    m_errorText = errorText;
    Q_EMIT stateChanged();
}

} // namespace kevora
