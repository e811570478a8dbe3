#pragma once

#include "core/xtream_account.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The signed-in account as QML passes it from screen to screen. The password stays on the
/// C++ side: QML sees only what it shows.
class AccountValue {
    Q_GADGET
    QML_VALUE_TYPE(account)
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)

public:
    AccountValue() = default;
    explicit AccountValue(XtreamAccount account)
        : m_account(std::move(account))
        , m_valid(true) {}

    QString serverUrl() const { return m_account.serverUrl(); }
    QString username() const { return m_account.username(); }
    bool isValid() const { return m_valid; }
    const XtreamAccount& account() const { return m_account; }

    friend bool operator==(const AccountValue&, const AccountValue&) = default;

private:
    XtreamAccount m_account{{}, {}, {}};
    bool m_valid = false;
};

} // namespace kevora
