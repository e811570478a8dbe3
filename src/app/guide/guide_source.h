#pragma once

#include "app/common/account_value.h"
#include "app/common/screen_request.h"
#include "app/common/stream_item_value.h"
#include "app/guide/guide_entry_model.h"

#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The guide screen's request: the short programme guide of one live channel from the account's
/// server, shown through `model` once Ready.
class GuideSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    Q_PROPERTY(kevora::StreamItemValue channel READ channel WRITE setChannel NOTIFY inputsChanged)
    Q_PROPERTY(kevora::GuideEntryModel* model READ model CONSTANT)

public:
    explicit GuideSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    StreamItemValue channel() const { return m_channel; }
    void setChannel(const StreamItemValue& channel);
    GuideEntryModel* model() const { return m_model; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void begin() override;

private:
    AccountValue m_account;
    StreamItemValue m_channel;
    GuideEntryModel* m_model;
};

} // namespace kevora
