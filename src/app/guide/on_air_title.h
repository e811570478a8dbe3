#pragma once

#include "app/common/account_value.h"
#include "app/common/stream_item_value.h"
#include "core/guide/epg_entry.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The title of the programme on air on one live channel, from its short guide, fetched in the
/// background whenever the channel changes. Empty until the guide has answered, and for good
/// when it fails, is slow past the next change, or lists nothing on air.
class OnAirTitle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    Q_PROPERTY(kevora::StreamItemValue channel READ channel WRITE setChannel NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    explicit OnAirTitle(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    StreamItemValue channel() const { return m_channel; }
    void setChannel(const StreamItemValue& channel);
    QString title() const { return m_title; }

Q_SIGNALS:
    void inputsChanged();
    void titleChanged();

private:
    void refresh();
    void showOnAir(const std::vector<EpgEntry>& entries);
    void setTitle(const QString& title);

    AccountValue m_account;
    StreamItemValue m_channel;
    QString m_title;
    quint64 m_round = 0; ///< counts the channels asked for; an answer belongs to its round
};

} // namespace kevora
