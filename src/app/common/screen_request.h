#pragma once

#include "app/common/guarded_await.h"
#include "core/errors/friendly_error_message.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <qcoro/qcorotask.h>
#include <utility>

namespace kevora {

/// The one request a screen makes when it is built, and the state the screen shows for it: a
/// spinner while Loading, the sentence of errorText in red when Failed, the result when Ready.
///
/// A subclass is made in QML with its inputs as properties; the request starts once QML has set
/// them all and is not retried. A subclass whose screen changes what it shows may restart() it;
/// only the latest start's answer is shown. When the screen is gone before the answer, the answer
/// is dropped. Subclasses implement begin() and hand the request to follow().
class ScreenRequest : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the screens' request types")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    /// What the screen shows for a failure; empty unless Failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    /// How far a long request has come ("Loading categories… 12 of 40"), shown with the spinner;
    /// empty when there is nothing to say or once the request has ended.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    using QObject::QObject;

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString progressText() const { return m_progressText; }

    /// Starts the request unless it has started already. QML calls it when the object is
    /// complete; C++ calls it after setting the inputs.
    Q_INVOKABLE void start();

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void stateChanged();
    void progressTextChanged();
    /// A sentence for the user about the result, shown as a notice (some of it is missing, say).
    void noticeRequested(const QString& text);

protected:
    /// Starts the request from the inputs, by handing its task to follow(). Throwing here counts
    /// as the request's failure.
    virtual void begin() = 0;
    /// The sentence for a failure that has no message of its own.
    virtual QString genericMessage() const { return defaultGenericMessage(); }

    /// Waits for `task` and, while this object exists, gives its value to `apply` and becomes
    /// Ready, or becomes Failed with the failure's sentence. `task` must not use this object
    /// once it has suspended; `apply` runs on this object's thread.
    template <typename T, typename Apply>
    void follow(QCoro::Task<T> task, Apply apply) {
        guardedAwait(
            this, std::move(task),
            [this, round = m_round, apply = std::move(apply)](TaskOutcome<T> outcome) mutable {
                if (round != m_round)
                    return;
                if (!outcome.succeeded()) {
                    fail(outcome.failure());
                    return;
                }
                // What the value changes on screen may close the screen, and this with it.
                auto becomeReady = guardedCall(this, [this, round] {
                    if (round == m_round)
                        setState(State::Ready);
                });
                apply(std::move(outcome.value()));
                becomeReady();
            });
    }

    void fail(const std::exception_ptr& error);
    void setProgressText(const QString& text);

    /// Drops the answer of the running request without changing the state: for a subclass that
    /// is going away and aborts its requests, whose failures then arrive at once.
    void dropPending() { ++m_round; }

    /// Starts the request again: Loading until the new answer, while the answer of any earlier
    /// start that is still on its way is dropped.
    void restart();

private:
    void setState(State state, const QString& errorText = {});
    void run();

    State m_state = State::Loading;
    QString m_errorText;
    QString m_progressText;
    bool m_started = false;
    quint64 m_round = 0; ///< counts the starts; an answer belongs to the round it was asked in
};

} // namespace kevora
