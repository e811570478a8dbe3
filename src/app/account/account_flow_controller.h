#pragma once

#include "app/common/account_value.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// Decides the first screen: reads the stored account once and says whether to sign in or go
/// home. The server is not asked again.
class AccountFlowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(kevora::AccountValue account READ account NOTIFY stageChanged)

public:
    enum class Stage { Loading, SignIn, Home };
    Q_ENUM(Stage)

    using QObject::QObject;

    Stage stage() const { return m_stage; }
    AccountValue account() const { return m_account; }

    /// Starts reading the stored account; the stage leaves Loading when the read has completed,
    /// at once when the read a start began before loading any QML has already done so.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void stageChanged();

private:
    void finish(Stage stage, AccountValue account = {});

    Stage m_stage = Stage::Loading;
    AccountValue m_account;
    bool m_started = false;
};

} // namespace kevora
