#pragma once

#include "core/xtream/xtream_account.h"
#include "core/xtream/xtream_api.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

namespace kevora {

/// The signed-in account as QML passes it from screen to screen. The password stays on the
/// C++ side: QML sees only what it shows.
///
/// It also carries the account's client, made once with the value and shared by every copy, so
/// that all screens of a session reuse one network access manager and its connections. Each
/// screen still makes its own requests through it.
class AccountValue {
    Q_GADGET
    QML_VALUE_TYPE(account)
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)

public:
    AccountValue() = default;
    /// `timeLimit`: how long each request of the session may wait for its complete answer.
    explicit AccountValue(XtreamAccount account,
                          std::chrono::milliseconds timeLimit = XtreamApi::defaultTimeLimit)
        : m_client(std::make_shared<const XtreamApi>(std::move(account), timeLimit)) {}

    QString serverUrl() const { return isValid() ? account().serverUrl() : QString(); }
    QString username() const { return isValid() ? account().username() : QString(); }
    bool isValid() const { return m_client != nullptr; }
    /// The account; only for a valid value.
    const XtreamAccount& account() const { return m_client->account(); }
    /// The session's client, shared by every copy of this value; null for an invalid value.
    std::shared_ptr<const XtreamApi> client() const { return m_client; }

    /// The same account is the same value, whichever client it carries.
    friend bool operator==(const AccountValue& a, const AccountValue& b) {
        return a.isValid() == b.isValid() && (!a.isValid() || a.account() == b.account());
    }

private:
    std::shared_ptr<const XtreamApi> m_client;
};

} // namespace kevora
